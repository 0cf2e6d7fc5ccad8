// Calderwave's entry point: the program object lives on this stack for the whole process.
#include "program/product/CalderwaveProgram.h"

int main (int argc, char* argv[])
{
    CalderwaveProgram program;
    return program.run (argc, argv);
}
