#include "SaveJson.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    // The tool reports every failure as a line and an exit code; nothing may end it in an abort.
    try {
        return runSaveTool(argc, argv, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "hatarena-save: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "hatarena-save: unexpected failure\n";
    }
    return 1;
}
