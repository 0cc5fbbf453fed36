/*
 * Entry point of the browser executable; RunBrowser does all the work.
 */
#include "app/BrowserMain.h"

int main(int argc, char** argv) {
    return RunBrowser(argc, argv);
}
