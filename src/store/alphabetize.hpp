#pragma once

namespace shell {
struct Program;
}

namespace store {

// Files records lastFiledRecord+1 .. recordCount into the order, with the progress screen, then
// saves the index file. Opens the record file if it is closed.
void alphabetizeNewRecords(shell::Program& program);

// Empties the order and files every record again; saves the index file, not the user data.
void redoAlphabeticalOrder(shell::Program& program);

} // namespace store
