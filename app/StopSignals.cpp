/*
 * Turns SIGINT and SIGTERM into a flag the frame loop polls, or into an immediate exit. The
 * handlers share three atomics with the loop and stick to async-signal-safe calls, since they may
 * interrupt code that holds a lock.
 */
#include "StopSignals.h"

#include <atomic>
#include <csignal>
#include <signal.h>
#include <unistd.h>

namespace groundwork_app {

namespace {

constexpr unsigned kStopGraceSeconds = 2;
std::atomic<bool> stopRequested{false};
std::atomic<bool> inFrameLoop{false};
std::atomic<int> stopSignal{0};

[[noreturn]] void ExitAtOnce(int signalNumber) {
    static const char message[] = "Groundwork stopped by a signal\n";
    ssize_t ignored = ::write(STDERR_FILENO, message, sizeof message - 1);
    (void)ignored;
    ::_exit(128 + signalNumber);
}

void RequestStop(int signalNumber) {
    if (!inFrameLoop || stopRequested) ExitAtOnce(signalNumber);
    // Stored before the flag, so whoever sees the flag set also finds the number StopExitCode
    // needs.
    stopSignal = signalNumber;
    stopRequested = true;
    ::alarm(kStopGraceSeconds);
}

// Uses the first signal's number, not SIGALRM's: after SIGINT the code is 130, not 142.
void StopGraceOver(int) { ExitAtOnce(stopSignal); }

} // namespace

void InstallStopHandlers() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART: a call blocked when the signal comes returns instead of waiting on.
    action.sa_flags = 0;
    action.sa_handler = RequestStop;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    action.sa_handler = StopGraceOver;
    ::sigaction(SIGALRM, &action, nullptr);
}

void SetInFrameLoop(bool inLoop) { inFrameLoop = inLoop; }
bool StopRequested() { return stopRequested; }
int StopExitCode() { return 128 + stopSignal; }

} // namespace groundwork_app
