#include "calculator/program.h"
#include "console/web/start_web_task.h"

// The page starts calc16 with no arguments.
int main() { calculator::RunProgram(console::StartWebTask()); }
