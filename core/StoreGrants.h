#pragma once
// The tokens of store purchases whose goods are already in the records. Kept in the save file
// beside the records and written with them by the next SaveSystem::SaveTheGame, so a grant and
// its token are stored together: a purchase delivered again (after a stop before the store
// heard the acknowledgement, or twice) is recognised and never granted twice.
#include <string>

namespace store_grants {

bool Granted(const std::string& token);
// Notes the token; stored with the next save of the records.
void Note(const std::string& token);

}  // namespace store_grants
