#include "editor/add_flow.hpp"

#include "editor/form_editor.hpp"
#include "kit/program.hpp"
#include "kit/progress_screen.hpp"
#include "platform/run_failure.hpp"
#include "store/book_change.hpp"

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
    auto& records = program.records();
    // New names are written at once but counted only at the end: the header keeps the old count,
    // and an add that never ends leaves them to be shown again.
    store::BookChange change(program);
    bool filed = false;
    try {
        for (;;) {
            drawFormScreen(program, kAddStatus);
            if (change.room() == 0) {
                showBookFull(program);
                break;
            }
            records.readRecord(change.nextRecord());
            FormEditor form(program);
            form.draw();
            if (form.edit() == FormOutcome::EndRequested) break;
            change.appendRecordBuffer();
        }
        // The count, the order and the user data file as one change; the user data file alone
        // when no name was added.
        kit::ProgressScreen progress(program.screen);
        filed = change.commit(program.today(), progress);
        if (!filed) program.saveUserData(program.today());
    } catch (const platform::RunFailure&) {
        change.takeBack();
        throw;
    }
    records.closeRecordFile();
    return filed;
}

} // namespace editor
