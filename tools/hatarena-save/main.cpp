#include "SaveJson.h"

#include <iostream>

int main(int argc, char** argv) { return runSaveTool(argc, argv, std::cout, std::cerr); }
