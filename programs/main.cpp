#include "calculator/program.h"
#include "programs/start_task.h"

// calc16 takes no arguments; any given are ignored.
int main() { calculator::RunProgram(programs::StartTask()); }
