/*
 * Keeps no copy of the values: a save is merely counted, or refused while failSaves_ is set.
 */
#include "platform/log.h"
#include "platform/prefs.h"

namespace tamboro::platform {

bool MemoryPreferenceStore::Save(const PreferenceValues& /*values*/) {
    if (failSaves_) {
        Log::Error("cannot save preferences to memory: saving is set to fail");
        return false;
    }
    ++saveCount_;
    return true;
}

} // namespace tamboro::platform
