#pragma once

// The environment the host program's own tests start it in: test mode, offscreen with the software
// renderer, and a home of its own in `dir` (the per-user folders under "home"); and a run of it.
// SQ_HOST_PROGRAM is the program's path.

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QTemporaryDir>

inline QProcessEnvironment hostProgramEnvironment(const QTemporaryDir& dir)
{
    using namespace Qt::Literals::StringLiterals;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"SQ_TEST_MODE"_s, u"1"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"QT_QUICK_BACKEND"_s, u"software"_s);
    env.insert(u"HOME"_s, dir.filePath(u"home"_s));
    env.insert(u"XDG_DATA_HOME"_s, dir.filePath(u"home/data"_s));
    env.insert(u"XDG_CACHE_HOME"_s, dir.filePath(u"home/cache"_s));
    env.insert(u"XDG_CONFIG_HOME"_s, dir.filePath(u"home/config"_s));
    return env;
}

// Runs the program once in `env`, its output on the test's; its exit code, or -1 when it crashed or
// ran past `timeoutMs`.
inline int runHostProgram(const QProcessEnvironment& env, int timeoutMs)
{
    QProcess host;
    host.setProcessEnvironment(env);
    host.setProcessChannelMode(QProcess::ForwardedChannels);
    host.start(QStringLiteral(SQ_HOST_PROGRAM), {});
    if (!host.waitForFinished(timeoutMs)) {
        host.kill();
        host.waitForFinished();
        return -1;
    }
    return host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
}
