#pragma once

// Runs the browser: the first main window, the event loop, and the options of this executable
// (--screenshot FILE [ADDRESS]). Returns the exit status.
int RunBrowser(int argc, char** argv);
