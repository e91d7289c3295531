#pragma once

#include <QString>
#include <functional>

namespace Firebird {
class IMaster;
class IUtil;
class IProvider;
class IStatus;
class ThrowStatusWrapper;
}  // namespace Firebird

namespace db {

// One loaded Firebird client library (libfbclient) and the master interfaces it hands out.
// Libraries are loaded once per path and stay loaded for the life of the process.
class ClientLibrary {
public:
    // The platform's default client.
    static ClientLibrary& system();
    // The client at `path` when that file exists, else the platform's default.
    static ClientLibrary& preferring(const QString& path);

    Firebird::IMaster* master() const { return master_; }
    Firebird::IUtil* util() const { return util_; }
    Firebird::IProvider* provider() const { return provider_; }
    const QString& path() const { return path_; }

    // Detaches whatever is still attached through every loaded client and stops the embedded engine's
    // threads. Call it once, at the end of main: left to the libraries' own exit code, those threads can
    // still be running while the process unloads their code, and it crashes on its way out.
    static void shutDownAll();

    // Runs `body` with a throwing status wrapper and turns a client failure into db::Error carrying the
    // client's own text and codes.
    void call(const std::function<void(Firebird::ThrowStatusWrapper&)>& body) const;

private:
    explicit ClientLibrary(const QString& path);
    // The library at `path`, loaded on first use; the caller holds the table's lock.
    static ClientLibrary& loadedLocked(const QString& path);
    QString path_;
    Firebird::IMaster* master_ = nullptr;
    Firebird::IUtil* util_ = nullptr;
    Firebird::IProvider* provider_ = nullptr;
};

}  // namespace db
