#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace console {

/// What assistive technology learns of a ScreenView: a terminal whose text
/// is the screen's 25 rows and whose caret is the cursor; and of the
/// console's window: a frame. Installed once, as the accessibility factory
/// for the two.
QAccessibleInterface* ScreenAccessible(const QString& class_name, QObject* object);

}  // namespace console
