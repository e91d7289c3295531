#pragma once

namespace app {

// The process holds the database password (from the settings file) in its memory, so a crash must not
// write that memory to a core file, and no other program of the same user may read it by attaching to
// the process. Takes away both for good: the core file size limit, soft and hard, goes to 0, and the
// process stops being dumpable. Call first thing in main, before the settings file is read. False when
// the system refused either.
bool proibirDespejoDeMemoria();

}  // namespace app
