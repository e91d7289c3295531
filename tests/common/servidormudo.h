#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtGlobal>
#include <atomic>
#include <stdexcept>

namespace testsupport {

// A socket listening on 127.0.0.1 that never reads or writes: the kernel completes a client's
// connection on its own, so the client meets a server that accepted it and then says nothing.
class ServidorMudo {
public:
    ServidorMudo() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("could not listen on 127.0.0.1");
        port_ = ntohs(addr.sin_port);
    }
    ~ServidorMudo() { fechar(); }
    ServidorMudo(const ServidorMudo&) = delete;
    ServidorMudo& operator=(const ServidorMudo&) = delete;

    quint16 port() const { return port_; }
    // Closing the listening socket resets the connections it holds, so a waiting client fails at once.
    // Safe from another thread (a watchdog's rescue).
    void fechar() {
        const int fd = fd_.exchange(-1);
        if (fd >= 0) ::close(fd);
    }

private:
    std::atomic<int> fd_{-1};
    quint16 port_ = 0;
};

}  // namespace testsupport
