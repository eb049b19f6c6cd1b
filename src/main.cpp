/*
 * Hands the command line to zelno_main and returns its result.
 */
#include "app/startup.h"

int main(int argc, char** argv) { return zelno_main(argc, argv, PROCESS_END::EXIT_HERE); }
