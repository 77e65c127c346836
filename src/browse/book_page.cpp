/*
 * Runs the page of the open book: two columns of names, a pointer beside one of them and a loop
 * that turns keys into moves, page turns, prints and calls to the editors and menus. The handlers
 * share program.browse, which holds the top of the page and the pointer's place; they change it
 * first and then draw from it. openAt sets that state for a bucket and redraws everything, while a
 * move redraws only the pointer. drawBookScreen opens the record file, which is closed after the
 * F3 menu and on F10.
 */
#include "browse/book_page.hpp"

#include "browse/detail_panel.hpp"
#include "browse/navigation.hpp"
#include "editor/add_flow.hpp"
#include "editor/edit_flow.hpp"
#include "kit/program.hpp"
#include "other/other_functions_menu.hpp"
#include "print/book_prints.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <string>
#include <string_view>

namespace browse {

using kit::Program;
using platform::Key;
using store::ColourSlot;
using store::Field;
namespace scan = platform::scan;

namespace {

constexpr std::string_view kStatusText =
    " F2/EDIT  F3/OTHER  F4/Add name  PRINT F5/6/7 Label/List/Total  F10/CLOSE BOOK ";

constexpr std::array<kit::ScreenText, 3> kBookHelp = {{
    {19, 12, ColourSlot::instruction, " Use the  ARROW  keys to  navigate this page. "},
    {21, 12, ColourSlot::instruction, " PgUp / PgDn (Num Lock off) for a fresh page. "},
    {23, 12, ColourSlot::instruction,
     " Press the ENTER or RETURN key to see all your information. "},
}};

constexpr char kPointer = 16;
constexpr char kDividerTop = '\xc2', kDivider = '\xb3', kDividerBottom = '\xc1';
constexpr int kDividerColumn = 40;

// Placing the pointer after a full draw or a page turn: no correction by a move.
constexpr Key kNoMove = Key::extended(0);

int lastName(const Program& program) {
    return lastPosition(program.user().recordCount);
}
bool hasNames(const Program& program) {
    return lastName(program) >= 1;
}

// kBucketCount doubles as the answer for a key that has no letter: openBook jumps only for buckets
// below it.
int bucketOf(Key key) {
    return key.isExtended() ? store::kBucketCount : store::letterBucket(key.ch);
}

// Straight from the buffer fields, trailing blanks included, so every entry is 36 wide.
std::string entryText(const store::AddressRecord& record) {
    // 15 + 1 + 10 + 1 + 8 + 1 = 36, the 8 being a number such as 555-0142. The width must not
    // vary, because drawPage prints over the old entries without clearing them, and a shorter one
    // would leave the end of another name showing.
    std::string text(record.field(Field::family_name).substr(0, 15));
    text += ' ';
    text += record.field(Field::first_name).substr(0, 10);
    text += '<';
    text += record.field(Field::home_phone);
    text += '>';
    return text;
}

void drawFrame(kit::ScreenKit& screen) {
    screen.drawBox(5, 1, 79, 17);
    // The divider comes after the box, since its two ends replace cells of the box's edges in rows
    // 5 and 17.
    screen.selectColours(ColourSlot::frame);
    screen.print(5, kDividerColumn, std::string(1, kDividerTop));
    for (int row = kFirstRow; row <= kLastRow; ++row)
        screen.print(row, kDividerColumn, std::string(1, kDivider));
    screen.print(17, kDividerColumn, std::string(1, kDividerBottom));
}

void moveOnPage(Program& program, Key key) {
    if (!hasNames(program)) return;
    movePointer(program.browse, key.scan);
    // The key goes along so that the pointer can be corrected by the move just made; turnPage
    // passes kNoMove instead.
    placePointer(program, key);
}

void turnPage(Program& program, Key key) {
    if (!hasNames(program)) return;
    auto& top = program.browse.pageTop;
    // openBook sends only PgUp and PgDn here, so whatever is not PgUp is PgDn.
    top = key.scan == scan::PgUp ? pageBack(top) : pageForward(top, lastName(program));
    drawPage(program);
    placePointer(program, kNoMove);
}

void showPointedName(Program& program) {
    if (!hasNames(program)) return;
    showDetailPanel(program, program.browse.pointedPosition);
    program.browse.currentNamePosition = program.browse.pointedPosition;
}

} // namespace

void openAt(Program& program, int bucket) {
    assert(bucket >= 1 && bucket <= store::kBucketCount);
    auto& state = program.browse;
    state.pageTop = openingPageTop(program.index().letterStart[bucket], lastName(program));
    state.pointerRow = kFirstRow;
    state.pointerColumn = kLeftPointerColumn;
    drawBookScreen(program);
}

void drawBookScreen(Program& program) {
    auto& screen = program.screen;
    screen.clearToBlack();
    drawFrame(screen);
    screen.drawHeader();
    screen.setStatusText(kStatusText);
    screen.showStatusLine();
    program.records().openRecordFile();
    screen.printTexts(kBookHelp);
    drawPage(program);
    placePointer(program, kNoMove);
}

void drawPage(Program& program) {
    // Cells after the last name keep what they show: a page never shows fewer names than the
    // one before it.
    const int top = program.browse.pageTop;
    const int end = std::min(lastName(program), top + kPageCells - 1);
    program.screen.selectColours(ColourSlot::regular);
    // A top below 1 leaves the first cells without a name: with top -1, position 1 falls in cell
    // 2, the left of the second row.
    for (int p = std::max(top, 1); p <= end; ++p) {
        // Each read replaces the one shared buffer, so after a draw it holds the last name on the
        // page, not the one pointed at.
        program.records().readRecord(program.index().position[p]);
        // Cells run across, then down: with top 7, positions 7 and 8 share the first row and 9
        // starts the second.
        const int cell = p - top;
        const int column = cell % 2 == 0 ? kLeftListColumn : kRightListColumn;
        program.screen.print(kFirstRow + cell / 2, column, entryText(program.records().buffer));
    }
}

void placePointer(Program& program, Key lastKey) {
    if (!hasNames(program)) return;
    auto& state = program.browse;
    settlePointer(state, lastKey.isExtended() ? lastKey.scan : 0, lastName(program));

    auto& screen = program.screen;
    screen.selectFixed(0, 0);
    // The old pointer is wiped before the new one is drawn. When both are in the same cell, the
    // other order would leave no pointer.
    screen.print(state.previousPointerRow, state.previousPointerColumn, " ");
    state.previousPointerRow = state.pointerRow;
    state.previousPointerColumn = state.pointerColumn;
    screen.selectColours(ColourSlot::highlight);
    screen.print(state.pointerRow, state.pointerColumn, std::string(1, kPointer));
}

void openBook(Program& program, Key opening) {
    openAt(program, bucketOf(opening));
    for (;;) {
        const Key key = program.screen.nextKey();
        if (!key.isExtended()) {
            if (const int bucket = bucketOf(key); bucket < store::kBucketCount)
                openAt(program, bucket); // the record file is open already: it stays so
            else if (key.is(platform::keys::Enter))
                showPointedName(program);
            continue; // any other ordinary key: nothing
        }
        switch (key.scan) {
        case scan::Left:
        case scan::Right:
        case scan::Up:
        case scan::Down:
            moveOnPage(program, key);
            break;
        case scan::PgUp:
        case scan::PgDn:
            turnPage(program, key);
            break;
        case scan::F2:
            editor::editNames(program, program.browse.pointedPosition);
            // Redraws without openAt, so the page and pointer stay where program.browse has them.
            drawBookScreen(program);
            break;
        case scan::F3:
            other::runOtherFunctionsMenu(program);
            // The menu may have redone the order: the book takes it from its file again.
            program.reloadSortIndex();
            // Closed here because openAt, through drawBookScreen, opens it again.
            program.records().closeRecordFile();
            openAt(program, store::kBucketCount);
            break;
        case scan::F4:
            openAt(program, editor::addNames(program) ? 1 : store::kBucketCount);
            break;
        case scan::F5:
            print::printLastReadLabel(program);
            placePointer(program, key);
            break;
        case scan::F6:
            print::printLastReadListLine(program);
            placePointer(program, key);
            break;
        case scan::F7:
            print::printLastReadEntry(program);
            placePointer(program, key);
            break;
        case scan::F8:
            print::printFormFeed(program);
            placePointer(program, key);
            break;
        case scan::F10:
            program.records().closeRecordFile();
            program.screen.clearToBlack();
            return;
        default:
            break; // any other function or cursor key: nothing
        }
    }
}

} // namespace browse
