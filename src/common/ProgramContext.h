#pragma once

class KVLibrary;
class MessageBox;
struct StartupState;

// The program's services as the windows' subsystems see them: the support library (settings,
// profiles), the message boxes and the process-wide start-up state. The program makes one; tests
// give their own.
struct ProgramContext {
    KVLibrary& library;
    MessageBox& messages;
    const StartupState& startup;
};
