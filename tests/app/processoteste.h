#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

// The built program run as its own process by a test: how it ended and what it wrote.
struct Execucao {
    int codigo = -1;
    QString saida;
    QString erros;
};

// True once process `pid` holds the file open: the program has attached the database.
inline bool temAberto(qint64 pid, const QString& arquivo) {
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == arquivo) return true;
    return false;
}
