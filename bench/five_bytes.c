/* The least a program can do before its first prompt: write it. */
#include <unistd.h>

int main(void) { return write(1, " x = ", 5) == 5 ? 0 : 1; }
