#include "db/fbclient.h"

#include <dlfcn.h>
#include <firebird/Interface.h>
#include <ibase.h>

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <memory>

#include "db/error.h"
#include "db/fbstatus.h"

namespace db {

namespace {

using GetMasterFn = Firebird::IMaster* (*)();

constexpr const char* kDefaultClient = "libfbclient.so.2";

// The libraries stay loaded, and their objects alive, until the process ends: connections that are
// static or end late still use them, and the client library tidies itself up at exit. Held from a
// pointer that is never destroyed, so they stay reachable to the end rather than leak.
QHash<QString, ClientLibrary*>& loaded() {
    static auto* const libs = new QHash<QString, ClientLibrary*>;
    return *libs;
}

// Connections attach on several threads at once (the workers', and start-up's two attaches beside the
// window's thread): the table of loaded libraries changes under this lock only.
QMutex& loadedGuard() {
    static QMutex mutex;
    return mutex;
}

}  // namespace

ClientLibrary::ClientLibrary(const QString& path) : path_(path) {
    void* handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle)
        throw Error(QStringLiteral("Unable to load the Firebird client library %1: %2")
                        .arg(path, QString::fromLocal8Bit(dlerror())));
    auto getMaster = reinterpret_cast<GetMasterFn>(dlsym(handle, "fb_get_master_interface"));
    if (!getMaster) throw Error(QStringLiteral("%1 is not a Firebird 3 client library").arg(path));
    master_ = getMaster();
    util_ = master_->getUtilInterface();
    provider_ = master_->getDispatcher();
}

ClientLibrary& ClientLibrary::system() {
    QMutexLocker lock(&loadedGuard());
    return loadedLocked(QString::fromLatin1(kDefaultClient));
}

ClientLibrary& ClientLibrary::loadedLocked(const QString& path) {
    auto& libs = loaded();
    auto it = libs.find(path);
    if (it != libs.end()) return **it;
    auto* lib = new ClientLibrary(path);  // lives for the process
    libs.insert(path, lib);
    return *lib;
}

ClientLibrary& ClientLibrary::preferring(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path)) return system();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    QMutexLocker lock(&loadedGuard());
    return loadedLocked(canonical);
}

void ClientLibrary::shutDownAll() {
    QMutexLocker lock(&loadedGuard());
    for (ClientLibrary* lib : std::as_const(loaded())) {
        Firebird::IStatus* status = lib->master_->getStatus();
        Firebird::CheckStatusWrapper wrapper(status);
        lib->provider_->shutdown(&wrapper, 10000, fb_shutrsn_app_stopped);
        status->dispose();
    }
}

void ClientLibrary::call(const std::function<void(Firebird::ThrowStatusWrapper&)>& body) const {
    StatusHolder holder(master_);
    try {
        body(holder.wrapper());
    } catch (const Firebird::FbException& e) {
        throw errorFromStatus(util_, e.getStatus());
    }
}

}  // namespace db
