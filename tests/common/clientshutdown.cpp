// Compiled into every test program. Once the last test has run, the Firebird clients are shut down while
// the program is still whole, so the embedded engine's threads (some started by tests that throw
// attachments out) have ended before the process unloads their code.
//
// The libraries loaded by then stay mapped until the process ends: the client unloads its plugins on
// the way out, and the address sanitizer's leak check, which runs after that, still walks the threads'
// storage of an unloaded plugin and crashes there after a clean run.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include "db/fbclient.h"

namespace {

void keepLoadedLibrariesMapped() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

class ClientShutdown : public testing::Environment {
public:
    void TearDown() override {
        keepLoadedLibrariesMapped();
        db::ClientLibrary::shutDownAll();
    }
};

[[maybe_unused]] testing::Environment* const registered = testing::AddGlobalTestEnvironment(new ClientShutdown);

}  // namespace
