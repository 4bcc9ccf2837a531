#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace console {

/// What assistive technology learns of a ScreenView: a terminal whose text
/// is the screen's 25 rows and whose caret is the cursor. Installed once, as
/// the accessibility factory for the view.
QAccessibleInterface* ScreenAccessible(const QString& class_name, QObject* object);

}  // namespace console
