#include "calculator/program.h"
#include "console/system/start_task.h"

// calc16 takes no arguments; any given are ignored.
int main() { calculator::RunProgram(console::StartTask()); }
