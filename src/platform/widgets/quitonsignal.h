#pragma once
// SIGTERM and SIGHUP (the session ending, the system shutting down, kill) end the event loop as
// QCoreApplication::quit() does, so that what runs on the way out (aboutToQuit) runs: the
// handler only writes a byte to a pipe the loop watches.
class QObject;

void quitOnTerminationSignals(QObject *parent);
