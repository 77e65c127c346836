#include "editor/add_flow.hpp"

#include "editor/form_editor.hpp"
#include "kit/program.hpp"
#include "kit/progress_screen.hpp"
#include "platform/run_failure.hpp"
#include "store/alphabetize.hpp"

#include <algorithm>

namespace editor {

using store::ColourSlot;

namespace {

constexpr std::string_view kAddStatus = " F10 is END ADD NAMES ";

void showBookFull(kit::Program& program) {
    auto& screen = program.screen;
    screen.selectColours(ColourSlot::highlight);
    screen.print(10, 12, "ADDRESS BOOK IS FULL + SEE MANUAL FOR INSTRUCTIONS");
    screen.print(13, 12, ">>>>>>>>>>>  Press any key to continue  <<<<<<<<<<");
    screen.drawHeader();
    // The answer is not passed on to the book. A closed window answers too: the names typed
    // before are then filed and counted.
    try {
        screen.nextKey();
    } catch (const platform::CloseRequested&) {
    }
}

} // namespace

bool addNames(kit::Program& program) {
    auto& records = program.records;
    // The last record in use. New names are written at once but counted only at the end: the
    // header keeps the old count, and an add that never ends leaves them to be shown again.
    // Records 1 and 2 are reserved even in a book whose count says it lacks them, so that a new
    // name is never filed over them.
    int last = std::max<int>(program.user.recordCount, store::kReservedRecords);
    program.index.lastFiledRecord = static_cast<std::int16_t>(last);
    store::AppendRun run(program);
    bool filed = false;
    try {
        for (;;) {
            drawFormScreen(program, kAddStatus);
            const int n = last + 1;
            if (n > store::kMaxRecords) {
                showBookFull(program);
                break;
            }
            records.readRecord(n);
            FormEditor form(program);
            form.draw();
            if (form.edit() == FormOutcome::EndRequested) break;
            records.writeRecord(n);
            last = n;
        }
        // The records are on the disk; the order that files them and the count that shows them
        // are saved as one change. If anything fails, the run is taken back: the count held is
        // the one on the disk, and the record file as long as before.
        filed = last > program.index.lastFiledRecord;
        if (filed) {
            if (program.user.recordCount < store::kReservedRecords) {
                program.index.position[1] = 1;
                program.index.position[2] = 2;
            }
            program.user.recordCount = static_cast<std::int16_t>(last);
            kit::ProgressScreen progress(program.screen);
            store::alphabetizeNewRecords(program, progress);
            program.saveOrderAndUserData(program.today());
        } else {
            store::saveUserData(program.dir, program.user, program.today());
        }
    } catch (const platform::RunFailure&) {
        run.takeBack();
        throw;
    }
    records.closeRecordFile();
    return filed;
}

} // namespace editor
