#include "app/despejodememoria.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace app {

bool proibirDespejoDeMemoria() {
    // The hard limit too, so that nothing later in the process can raise it again.
    const rlimit nenhum{0, 0};
    const bool semArquivo = ::setrlimit(RLIMIT_CORE, &nenhum) == 0;
    const bool semDespejo = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return semArquivo && semDespejo;
}

}  // namespace app
