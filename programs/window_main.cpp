#include "calculator/program.h"
#include "console/window/start_window_task.h"

// calc16-window takes no arguments of its own; the platform's are its.
int main(int argc, char** argv) { calculator::RunProgram(console::StartWindowTask(argc, argv)); }
