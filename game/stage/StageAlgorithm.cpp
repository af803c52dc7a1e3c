/*
 * Searches for a short series of moves that brings a stage's blocks to one colour, and writes the
 * result to JSON files. The constructor turns colour ids into indexes and tabulates the mixes, so
 * the search works on plain integers. From a state, expand plays and rates the candidate moves,
 * keeps only the equally best ones and follows each of them depth first; the best length so far
 * cuts off longer paths. Because only top-rated moves are followed, the result is the best of the
 * paths tried, not a proven minimum. Stages with several parts are searched part by part for a
 * colour that all the parts can share.
 */
#include "game/stage/StageAlgorithm.h"

#include "game/data/EncryptUtil.h"
#include "game/data/TableReader.h"
#include "game/stage/GameColorMgr.h"

#include <algorithm>
#include <cstdio>

namespace {

// The format must take exactly three integers: collection, chapter and stage, in that order. With
// 1, 2 and 3, "stage_%02d_%02d_%02d" gives "stage_01_02_03". Text beyond 63 characters would be
// cut off.
std::string stageName(const char* format, const StageCfg& cfg)
{
    char name[64];
    std::snprintf(name, sizeof name, format, cfg.Collection, cfg.Chapter, cfg.Stage);
    return name;
}

} // namespace

StageAlgorithm::StageAlgorithm(const std::vector<BlockObj::Obj>& objs, StageCfg cfg)
    : m_objs(objs), m_cfg(std::move(cfg))
{
    // A move only ever makes a colour that a block has, a table id, or the empty id (a dye
    // colour or mix the table lacks), so every answer of the table can be taken up front.
    const GameColorMgr* table = GameColorMgr::getInstance();
    // The order matters: all names are registered before the loops below, since the list's final
    // length fixes the size and layout of the mix table.
    addColour("");
    for (const ColorCfg& row : table->getColors())
        addColour(row.ID);
    for (const BlockObj::Obj& obj : m_objs)
        addColour(obj.ColorID);
    const std::size_t count = m_colourNames.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& name = m_colourNames[i];
        // m_primary and m_tableColour run parallel to m_colourNames, so one colour index serves
        // all three.
        m_primary.push_back(table->isPrimary(name));
        m_tableColour.push_back(colourIndex(table->getColorCfg(name).ID));
    }
    // One row per first colour. With 5 colours, the mix of 2 with 3 is stored at 2 * 5 + 3 = 13.
    m_mixes.resize(count * count);
    for (std::size_t a = 0; a < count; ++a) {
        for (std::size_t b = 0; b < count; ++b)
            m_mixes[a * count + b] = colourIndex(table->getOtherColor(m_colourNames[a], m_colourNames[b]));
    }
    m_emptyColour = colourIndex("");
    m_whole = makeBoard(m_objs);
}

// An id that is already known keeps its first index, so a block colour that also stands in the
// table is not entered twice.
void StageAlgorithm::addColour(const std::string& id)
{
    if (m_colourIndex.count(id))
        return;
    m_colourIndex.emplace(id, static_cast<int>(m_colourNames.size()));
    m_colourNames.push_back(id);
}

int StageAlgorithm::colourIndex(const std::string& id) const
{
    // at() throws for an unregistered id, so a colour the constructor failed to collect shows up
    // here and not as a wrong index.
    return m_colourIndex.at(id);
}

// Two primary colours mix; in any other pairing the dye simply replaces the block's colour, taken
// through its table entry.
int StageAlgorithm::dyeColor(int dye, int block) const
{
    if (m_primary[dye] && m_primary[block])
        return mixOf(dye, block);
    return m_tableColour[dye];
}

// Builds the parallel arrays in which a block's position is its index everywhere in the search.
// Colours and marks here are the starting ones; the search changes copies held in State.
StageAlgorithm::Board StageAlgorithm::makeBoard(const std::vector<BlockObj::Obj>& objs) const
{
    Board board;
    for (const BlockObj::Obj& obj : objs) {
        board.ids.push_back(obj.ID);
        board.parts.push_back(obj.InPart);
        board.colours.push_back(colourIndex(obj.ColorID));
        board.marks.push_back(obj.IsExchg);
    }
    // A second pass, because a neighbour may come later in the list and its index is known only
    // once all ids are in. Neighbours that are not in the list are left out, which cuts the links
    // between parts when a board holds a single part.
    for (const BlockObj::Obj& obj : objs) {
        std::vector<int> adjs;
        for (const std::string& id : obj.adjacents) {
            const int block = findBlock(board, id);
            if (block >= 0)
                adjs.push_back(block);
        }
        board.adjs.push_back(std::move(adjs));
    }
    return board;
}

// Gives the first block with the id, or -1 when there is none.
int StageAlgorithm::findBlock(const Board& board, const std::string& id)
{
    const auto it = std::find(board.ids.begin(), board.ids.end(), id);
    return it == board.ids.end() ? -1 : static_cast<int>(it - board.ids.begin());
}

// --- the search ------------------------------------------------------------------------------

void StageAlgorithm::doStepAlgorithm()
{
    // One part is solved on the whole board; its moves become the only entry of m_partsTips.
    if (m_cfg.Parts == 1) {
        search(m_whole);
        m_partsTips.push_back(m_bestTips);
        return;
    }
    // Turns on the colour filter in getdyeObjs, which drops positions from which the shared colour
    // is out of reach.
    m_isParts = true;
    const int parts = std::max(m_cfg.Parts, 0);
    std::vector<std::vector<BlockObj::Obj>> lists(static_cast<std::size_t>(parts));
    for (const BlockObj::Obj& obj : m_objs) {
        // Parts count from 1, while lists counts from 0. With 3 parts, InPart 3 goes to lists[2];
        // 0 or 4 is refused, as it would index outside the vector.
        if (obj.InPart < 1 || obj.InPart > parts) {
            TableReader(Csv(), stageName("StageObj_%02d_%02d_%02d.csv", m_cfg))
                .fail("block \"" + obj.ID + "\": InPart " + std::to_string(obj.InPart) + " lies outside 1.." +
                      std::to_string(parts));
        }
        lists[static_cast<std::size_t>(obj.InPart - 1)].push_back(obj);
    }
    for (const auto& list : lists)
        m_partBoards.push_back(makeBoard(list));

    int bestTotal = 0;
    int chosen = -1;
    for (int colour : partsSameColors()) {
        m_partsColorIndex = colour;
        std::vector<std::vector<DyeParts>> tips;
        int total = 0;
        for (const Board& board : m_partBoards) {
            // Each part is bounded by its own best only; a value left from the part before would
            // cut this search short.
            m_bestSteps = 0;
            search(board);
            // The colour counts only if every part yields moves, so the first part without a
            // result ends the attempt, and total 0 keeps it from being chosen.
            if (m_bestSteps == 0) {
                total = 0;
                break;
            }
            tips.push_back(m_bestTips);
            total += m_bestSteps;
        }
        // Strictly smaller wins, so a tie keeps the colour tried first. Totals of 7, 5 and 5
        // choose the second colour.
        if (total > 0 && (bestTotal == 0 || total < bestTotal)) {
            chosen = colour;
            m_partsTips = std::move(tips);
            bestTotal = total;
        }
    }
    // The searches above left the last part's count in m_bestSteps; from here it is the sum over
    // all parts, or 0 when no colour worked.
    m_bestSteps = bestTotal;
    m_partsColorIndex = chosen;
    m_partsColor = chosen >= 0 ? m_colourNames[static_cast<std::size_t>(chosen)] : std::string();
}

void StageAlgorithm::search(const Board& board)
{
    // doStep stores the address of this state in m_pathStates, so it has to live until the call
    // returns.
    const State start{board.colours, board.marks};
    doStep(board, start, 0, {});
}

// One level of the depth-first search. It goes back and forth with expand and doDyeObj, and steps
// is the number of moves already in path.
void StageAlgorithm::doStep(const Board& board, const State& state, int steps, const std::vector<DyeParts>& path)
{
    // At least one more move is needed from here, so the result would be steps + 1 or longer. With
    // a best of 5 and 4 moves made, the next move could only equal it.
    if (m_bestSteps > 0 && steps >= m_bestSteps - 1)
        return;
    // While no solution bounds the search, what follows a state depends on the state alone: a
    // state met again on the way down would be searched the same way again, for ever (exchange
    // moves can swap colours back and forth). The depth cap keeps the stack safe.
    if (steps >= kMaxDepth)
        return;
    if (m_bestSteps == 0 &&
        std::any_of(m_pathStates.begin(), m_pathStates.end(), [&](const State* seen) { return *seen == state; }))
        return;
    ++m_expanded;
    // Pushed and popped around expand, so the list holds just the states between the start and
    // this one. It stores pointers, which stay valid because the callers own the states.
    m_pathStates.push_back(&state);
    expand(board, state, steps, path);
    m_pathStates.pop_back();
}

void StageAlgorithm::expand(const Board& board, const State& state, int steps, const std::vector<DyeParts>& path)
{

    // One lifter per colour: the first block of it. The regions of this state are shared by all.
    std::vector<std::vector<int>> regions(board.ids.size());
    std::vector<char> lifted(m_colourNames.size(), 0);
    for (std::size_t block = 0; block < board.ids.size(); ++block) {
        const int colour = state.colours[block];
        if (lifted[static_cast<std::size_t>(colour)])
            continue;
        lifted[static_cast<std::size_t>(colour)] = 1;
        selectDyedObj(board, state, static_cast<int>(block), regions);
    }

    // The lists are taken out of the members before going deeper, because each nested expand fills
    // the same members. The three stay parallel: entry k of each describes the same move. Clearing
    // afterwards gives the moved-from vectors a known, empty state.
    const std::vector<BetterStep> kept = std::move(m_betterSteps);
    std::vector<State> keptStates = std::move(m_betterStates);
    const std::vector<char> keptAccepted = std::move(m_betterAccepted);
    m_betterSteps.clear();
    m_betterStates.clear();
    m_betterAccepted.clear();

    // Both plays of a kept move look its blocks up by ID, so the rating's position is the one
    // the move leads to and is not played again.
    for (std::size_t k = 0; k < kept.size(); ++k) {
        doDyeObj(board, findBlock(board, kept[k].dyerID), findBlock(board, kept[k].dyedID), steps, path, keptStates[k],
                 keptAccepted[k] != 0);
    }
}

// Tries one target per region for this lifter, since a move changes the whole region whichever of
// its blocks is tapped. If blocks 0, 1 and 2 are joined and red and the lifter is blue, only block
// 0 is tried.
void StageAlgorithm::selectDyedObj(const Board& board, const State& state, int lifter,
                                   std::vector<std::vector<int>>& regions)
{
    std::vector<char> chosen(board.ids.size(), 0);
    for (std::size_t target = 0; target < board.ids.size(); ++target) {
        if (board.ids[target] == board.ids[static_cast<std::size_t>(lifter)] ||
            state.colours[target] == state.colours[static_cast<std::size_t>(lifter)])
            continue;
        // A reference into the shared list, so a region found for one lifter is reused by the next
        // ones.
        std::vector<int>& own = regions[target];
        if (own.empty())
            own = region(board, state, static_cast<int>(target));
        if (std::any_of(own.begin(), own.end(), [&](int b) { return chosen[static_cast<std::size_t>(b)] != 0; }))
            continue;
        chosen[target] = 1;
        getdyeObjs(board, state, lifter, static_cast<int>(target));
    }
}

// Plays the move on a copy and enters the result in the ranking. The two state lists must follow
// each change of m_betterSteps, or expand would pair a move with another move's position.
void StageAlgorithm::getdyeObjs(const Board& board, const State& state, int lifter, int target)
{
    // The move is played on the blocks that the two IDs name.
    const int dyer = findBlock(board, board.ids[static_cast<std::size_t>(lifter)]);
    const int dyed = findBlock(board, board.ids[static_cast<std::size_t>(target)]);
    State played = state;
    const bool accepted = playMove(board, played, dyer, dyed);
    if (m_isParts && !haveColor(played, m_partsColorIndex))
        return;
    // An ordinary dye leaves the lifted block's colour alone, while an exchange changes it;
    // createBetterStep then rates both ends of the move.
    const bool changed =
        played.colours[static_cast<std::size_t>(dyer)] != state.colours[static_cast<std::size_t>(lifter)];
    switch (refreshBetterSteps(createBetterStep(board, played, dyer, dyed, changed))) {
    case Kept::Dropped:
        return;
    case Kept::Replaced:
        m_betterStates.clear();
        m_betterAccepted.clear();
        break;
    case Kept::Appended:
        break;
    }
    m_betterStates.push_back(std::move(played));
    m_betterAccepted.push_back(accepted);
}

// Follows one kept move. path comes by value, so sibling moves all continue from the same series,
// while played is moved from and can be used only once.
void StageAlgorithm::doDyeObj(const Board& board, int lifter, int target, int steps, std::vector<DyeParts> path,
                              State& played, bool accepted)
{
    // Checked again here because a sibling searched just before may have lowered the best.
    if (m_bestSteps > 0 && steps >= m_bestSteps - 1)
        return;
    path.push_back({board.ids[static_cast<std::size_t>(lifter)], board.ids[static_cast<std::size_t>(target)]});
    if (!accepted)
        return;
    const State next = std::move(played);
    if (isSuccess(next)) {
        if (m_bestSteps == 0 || steps + 1 < m_bestSteps) {
            m_bestSteps = steps + 1;
            m_bestTips = path;
        }
        return;
    }
    // Reached only when the blocks are not all of one colour yet.
    if (isLostByParts(board, next))
        return;
    doStep(board, next, steps + 1, path);
}

// --- the move rules --------------------------------------------------------------------------

void StageAlgorithm::setObjSmameAdjasByColor(const Board& board, const State& state, int block,
                                             std::vector<int>& region, std::vector<char>& seen) const
{
    // Flood fill over neighbours of one colour, depth first. seen is set before going deeper,
    // which keeps loops in the neighbour graph from recursing for ever.
    const auto b = static_cast<std::size_t>(block);
    if (!seen[b]) {
        seen[b] = 1;
        region.push_back(block);
    }
    for (int next : board.adjs[b]) {
        const auto n = static_cast<std::size_t>(next);
        if (state.colours[n] == state.colours[b] && !seen[n])
            setObjSmameAdjasByColor(board, state, next, region, seen);
    }
}

std::vector<int> StageAlgorithm::region(const Board& board, const State& state, int block) const
{
    std::vector<int> found;
    std::vector<char> seen(board.ids.size(), 0);
    setObjSmameAdjasByColor(board, state, block, found, seen);
    return found;
}

// Plays one move in place and returns false, with the state untouched, when both blocks have the
// same colour. Without an exchange mark only the tapped region is dyed; if either block is marked,
// the two regions swap colours unmixed.
bool StageAlgorithm::playMove(const Board& board, State& state, int lifter, int target) const
{
    const int lifted = state.colours[static_cast<std::size_t>(lifter)];
    const int tapped = state.colours[static_cast<std::size_t>(target)];
    // A drop on the lifted colour (or on the lifted region itself) is no move.
    if (lifted == tapped)
        return false;
    const bool liftedMarked = state.marks[static_cast<std::size_t>(lifter)] != 0;
    const bool tappedMarked = state.marks[static_cast<std::size_t>(target)] != 0;
    if (!liftedMarked && !tappedMarked) {
        dyeRegion(board, state, region(board, state, target), lifted, false);
        return true;
    }
    // Both regions are taken before any colour changes; afterwards a fill from either block could
    // run into other blocks of its new colour.
    const std::vector<int> liftedRegion = region(board, state, lifter);
    const std::vector<int> tappedRegion = region(board, state, target);
    // All colours are swapped before dyeRegion runs, because its mark spreading looks at the
    // colours around each block and must not meet half a swap.
    for (int b : tappedRegion)
        state.colours[static_cast<std::size_t>(b)] = lifted;
    for (int b : liftedRegion)
        state.colours[static_cast<std::size_t>(b)] = tapped;
    // The tapped region keeps its marks only when both blocks were marked. The lifted region's
    // marks are always cleared below. Either region can get marks again from a marked region it
    // now joins.
    if (!(liftedMarked && tappedMarked)) {
        for (int b : tappedRegion)
            state.marks[static_cast<std::size_t>(b)] = 0;
    }
    dyeRegion(board, state, tappedRegion, lifted, true);
    for (int b : liftedRegion)
        state.marks[static_cast<std::size_t>(b)] = 0;
    dyeRegion(board, state, liftedRegion, tapped, true);
    return true;
}

// Recolours the blocks one at a time and spreads marks after each. The list is fixed beforehand,
// so blocks that join through the new colour are not dyed as well. raw sets the colour as given;
// otherwise it goes through dyeColor.
void StageAlgorithm::dyeRegion(const Board& board, State& state, const std::vector<int>& region, int colour,
                               bool raw) const
{
    for (int b : region) {
        int& own = state.colours[static_cast<std::size_t>(b)];
        own = raw ? colour : dyeColor(colour, own);
        dyeAfter(board, state, b);
    }
}

// One marked block marks its whole same-colour region. This step only adds marks and never clears
// them.
void StageAlgorithm::dyeAfter(const Board& board, State& state, int block) const
{
    const std::vector<int> joined = region(board, state, block);
    if (std::none_of(joined.begin(), joined.end(),
                     [&](int b) { return state.marks[static_cast<std::size_t>(b)] != 0; }))
        return;
    for (int b : joined)
        state.marks[static_cast<std::size_t>(b)] = 1;
}

// Any single colour will do; which one it is does not matter here.
bool StageAlgorithm::isSuccess(const State& state) const
{
    return std::all_of(state.colours.begin(), state.colours.end(),
                       [&](int colour) { return colour == state.colours.front(); });
}

// True when each part has settled on one colour. doDyeObj asks this only after isSuccess has
// failed, and then gives the position up. Parts without blocks on this board count as one colour,
// so on a part board the answer rests on that part alone.
bool StageAlgorithm::isLostByParts(const Board& board, const State& state) const
{
    const int parts = m_cfg.Parts;
    if (parts < 1)
        return false;
    // Slot 0 is unused because parts count from 1; the final test starts one past it.
    std::vector<int> colour(static_cast<std::size_t>(parts) + 1, m_emptyColour);
    std::vector<char> oneColour(colour.size(), 1);
    for (std::size_t b = 0; b < board.ids.size(); ++b) {
        const int part = board.parts[b];
        // As the stage's own check: a block outside the parts belongs to none.
        if (part < 1 || part > parts)
            continue;
        const auto p = static_cast<std::size_t>(part);
        if (colour[p] == m_emptyColour)
            colour[p] = state.colours[b];
        else if (state.colours[b] != colour[p])
            oneColour[p] = 0;
    }
    return std::all_of(oneColour.begin() + 1, oneColour.end(), [](char one) { return one != 0; });
}

// --- the ranking -----------------------------------------------------------------------------

StageAlgorithm::BetterStep StageAlgorithm::createBetterStep(const Board& board, const State& state, int dyer, int dyed,
                                                            bool changed) const
{
    // Rates the position after the move, not before it. surplusColor is the number of different
    // colours left, so 1 means solved. The other fields tell how well the dyed block now fits its
    // direct neighbours and those two links away.
    BetterStep step;
    step.dyerID = board.ids[static_cast<std::size_t>(dyer)];
    step.dyedID = board.ids[static_cast<std::size_t>(dyed)];
    step.surplusColor = getSurplusColor(state);
    step.haveSameAdj = haveSelectSameDyer(state, board.adjs[static_cast<std::size_t>(dyed)], dyed);
    step.sameAdjCount = getDyedAdjSameAdjs(board, state, dyed);
    const std::vector<int> near = getDyedAdjAdjs(board, dyed);
    step.haveNearSame = haveSelectSameDyer(state, near, dyed);
    step.nearSameCount = getDyedAdjHaveDyerSameAdjs(state, near, dyed);
    // After an exchange the lifted block has a new colour too, so its own fit is added to the
    // counts.
    if (!changed)
        return step;
    if (haveSelectSameDyer(state, board.adjs[static_cast<std::size_t>(dyer)], dyer)) {
        step.haveSameAdj = true;
        step.sameAdjCount += getDyedAdjSameAdjs(board, state, dyer);
    }
    const std::vector<int> dyerNear = getDyedAdjAdjs(board, dyer);
    if (haveSelectSameDyer(state, dyerNear, dyer)) {
        step.haveNearSame = true;
        step.nearSameCount += getDyedAdjHaveDyerSameAdjs(state, dyerNear, dyer);
    }
    return step;
}

// Keeps the list filled with equally good moves only, which is why comparing with the last entry
// is enough. Fewer colours decide first, then direct neighbours of the same colour, then those two
// links away. If the last entry has 3 colours and a count of 4, a move with 3 and 5 replaces the
// list, 3 and 4 joins it, 3 and 2 is dropped, and any move leaving 2 colours replaces it.
StageAlgorithm::Kept StageAlgorithm::refreshBetterSteps(const BetterStep& step)
{
    const auto decide = [&]() {
        if (m_betterSteps.empty())
            return Kept::Appended;
        const BetterStep& last = m_betterSteps.back();
        // The list holds a winning move: nothing of this state comes after it.
        if (last.surplusColor == 1)
            return Kept::Dropped;
        if (step.surplusColor != last.surplusColor)
            return step.surplusColor < last.surplusColor ? Kept::Replaced : Kept::Dropped;
        const auto byCount = [](int mine, int theirs) {
            if (mine == theirs)
                return Kept::Appended;
            return mine > theirs ? Kept::Replaced : Kept::Dropped;
        };
        // Once both moves have a matching direct neighbour, the direct counts settle it and the
        // neighbours two links away are not looked at.
        if (step.haveSameAdj != last.haveSameAdj)
            return step.haveSameAdj ? Kept::Replaced : Kept::Dropped;
        if (step.haveSameAdj)
            return byCount(step.sameAdjCount, last.sameAdjCount);
        if (step.haveNearSame != last.haveNearSame)
            return step.haveNearSame ? Kept::Replaced : Kept::Dropped;
        if (step.haveNearSame)
            return byCount(step.nearSameCount, last.nearSameCount);
        // Neither is near its colour: the first such move stays alone.
        return Kept::Dropped;
    };
    const Kept kept = decide();
    if (kept == Kept::Replaced)
        m_betterSteps.clear();
    if (kept != Kept::Dropped)
        m_betterSteps.push_back(step);
    return kept;
}

int StageAlgorithm::getSurplusColor(const State& state) const
{
    std::vector<char> seen(m_colourNames.size(), 0);
    int count = 0;
    for (int colour : state.colours) {
        if (!seen[static_cast<std::size_t>(colour)]) {
            seen[static_cast<std::size_t>(colour)] = 1;
            ++count;
        }
    }
    return count;
}

// Looks at all neighbours of the block's region, each counted once, and adds up the colours that
// occur at least twice. Two red, one blue and three green give 2 + 3 = 5; the single blue adds
// nothing. Members of the region that touch each other are counted as neighbours too.
int StageAlgorithm::getDyedAdjSameAdjs(const Board& board, const State& state, int block) const
{
    std::vector<char> seen(board.ids.size(), 0);
    std::vector<int> perColour(m_colourNames.size(), 0);
    for (int member : region(board, state, block)) {
        for (int n : board.adjs[static_cast<std::size_t>(member)]) {
            if (seen[static_cast<std::size_t>(n)])
                continue;
            seen[static_cast<std::size_t>(n)] = 1;
            ++perColour[static_cast<std::size_t>(state.colours[static_cast<std::size_t>(n)])];
        }
    }
    int sum = 0;
    for (int count : perColour) {
        if (count >= 2)
            sum += count;
    }
    return sum;
}

// Blocks two links away, each listed once. The block itself is in the result when a neighbour
// links back to it, and direct neighbours can be as well.
std::vector<int> StageAlgorithm::getDyedAdjAdjs(const Board& board, int block) const
{
    std::vector<int> found;
    std::vector<char> seen(board.ids.size(), 0);
    for (int n : board.adjs[static_cast<std::size_t>(block)]) {
        for (int m : board.adjs[static_cast<std::size_t>(n)]) {
            if (!seen[static_cast<std::size_t>(m)]) {
                seen[static_cast<std::size_t>(m)] = 1;
                found.push_back(m);
            }
        }
    }
    return found;
}

bool StageAlgorithm::haveSelectSameDyer(const State& state, const std::vector<int>& list, int block)
{
    return getDyedAdjHaveDyerSameAdjs(state, list, block) > 0;
}

int StageAlgorithm::getDyedAdjHaveDyerSameAdjs(const State& state, const std::vector<int>& list, int block)
{
    const int colour = state.colours[static_cast<std::size_t>(block)];
    return static_cast<int>(std::count_if(list.begin(), list.end(),
                                          [&](int b) { return state.colours[static_cast<std::size_t>(b)] == colour; }));
}

// --- colours of the multi-part search --------------------------------------------------------

std::vector<int> StageAlgorithm::getPartsOtherSameColors(const std::vector<int>& colours) const
{
    // Every pair of primary blocks mixes; pairs of one colour only need that colour twice.
    std::vector<int> primaries;
    // Counts blocks per primary colour; primaries lists each colour once, in order of first
    // appearance.
    std::vector<int> seenTimes(m_colourNames.size(), 0);
    for (int colour : colours) {
        if (!m_primary[static_cast<std::size_t>(colour)])
            continue;
        if (seenTimes[static_cast<std::size_t>(colour)]++ == 0)
            primaries.push_back(colour);
    }
    std::vector<int> mixes;
    const auto add = [&](int mix) {
        if (mix != m_emptyColour && std::find(mixes.begin(), mixes.end(), mix) == mixes.end())
            mixes.push_back(mix);
    };
    for (std::size_t i = 0; i < primaries.size(); ++i) {
        const int a = primaries[i];
        // A colour can mix with itself only if two blocks have it. With red twice and blue once,
        // red with red and red with blue are tried, but not blue with blue.
        if (seenTimes[static_cast<std::size_t>(a)] >= 2)
            add(mixOf(a, a));
        for (std::size_t j = i + 1; j < primaries.size(); ++j)
            add(mixOf(a, primaries[j]));
    }
    return mixes;
}

// True if the colour is on the board or one mix of two present primaries away; longer chains of
// mixes are not considered.
bool StageAlgorithm::haveColor(const State& state, int colour) const
{
    if (std::find(state.colours.begin(), state.colours.end(), colour) != state.colours.end())
        return true;
    const std::vector<int> mixes = getPartsOtherSameColors(state.colours);
    return std::find(mixes.begin(), mixes.end(), colour) != mixes.end();
}

// Finds the colours that every part has or can mix in one step. Each board adds a colour at most
// once, so with 3 boards a count of 3 means that all of them offer it.
std::vector<int> StageAlgorithm::partsSameColors() const
{
    // Ordered by the id as text, so "10" comes before "2".
    std::map<std::string, int> counts;
    for (const Board& board : m_partBoards) {
        std::vector<int> listed;
        for (int colour : board.colours) {
            if (std::find(listed.begin(), listed.end(), colour) == listed.end())
                listed.push_back(colour);
        }
        for (int mix : getPartsOtherSameColors(board.colours)) {
            if (std::find(listed.begin(), listed.end(), mix) == listed.end())
                listed.push_back(mix);
        }
        for (int colour : listed)
            ++counts[m_colourNames[static_cast<std::size_t>(colour)]];
    }
    std::vector<int> shared;
    for (const auto& [name, count] : counts) {
        if (count == static_cast<int>(m_partBoards.size()))
            shared.push_back(colourIndex(name));
    }
    return shared;
}

// Works on the part boards, so the list is empty until doStepAlgorithm has built them, and stays
// empty for a stage with one part.
std::vector<std::string> StageAlgorithm::getPartsSameColors() const
{
    std::vector<std::string> names;
    for (int colour : partsSameColors())
        names.push_back(m_colourNames[static_cast<std::size_t>(colour)]);
    return names;
}

// --- output ----------------------------------------------------------------------------------

void StageAlgorithm::writeAlgorithmFile() const
{
    // No solution leaves both files as they are.
    if (m_bestSteps == 0)
        return;
    // The step table is shared by all stages: it is read first and only this stage's entry is
    // replaced, so the others survive the write.
    Json::Value table = EncryptUtil::loadJson("stepAlgorithm.json", false, false);
    // Anything but an object (no file, an empty one, another JSON value) starts the table anew.
    if (!table.isObject())
        table = Json::Value(Json::objectValue);
    table[stageName("stage_%02d_%02d_%02d", m_cfg)] = std::to_string(m_bestSteps);
    EncryptUtil::writeJsonToFile(table, "stepAlgorithm.json", false);

    // The moves of all parts go into one flat array, part after part; the borders between parts
    // are not recorded.
    Json::Value tips(Json::arrayValue);
    for (const std::vector<DyeParts>& part : m_partsTips) {
        for (const DyeParts& move : part) {
            Json::Value entry(Json::objectValue);
            entry["dyerID"] = move.dyerID;
            entry["dyedID"] = move.dyedID;
            tips.append(entry);
        }
    }
    EncryptUtil::writeJsonToFile(tips, stageName("tips_%02d_%02d_%02d", m_cfg), false);
}

// --- looks from outside ----------------------------------------------------------------------

StageAlgorithm::Position StageAlgorithm::play(const std::vector<DyeParts>& moves) const
{
    // Works on a copy of the starting position, so calls do not affect each other or the search.
    // Moves naming an unknown block are passed over, and a move between equal colours changes
    // nothing.
    State state{m_whole.colours, m_whole.marks};
    for (const DyeParts& move : moves) {
        const int lifter = findBlock(m_whole, move.dyerID);
        const int target = findBlock(m_whole, move.dyedID);
        if (lifter >= 0 && target >= 0)
            playMove(m_whole, state, lifter, target);
    }
    Position position;
    for (std::size_t b = 0; b < state.colours.size(); ++b) {
        position.colours.push_back(m_colourNames[static_cast<std::size_t>(state.colours[b])]);
        position.marks.push_back(state.marks[b] != 0);
    }
    return position;
}

// Rates a single move made from the starting position, without adding it to the kept list. An
// unknown id gives a default BetterStep; a refused move rates the starting position as it stands.
StageAlgorithm::BetterStep StageAlgorithm::rate(const std::string& dyerID, const std::string& dyedID) const
{
    const int lifter = findBlock(m_whole, dyerID);
    const int target = findBlock(m_whole, dyedID);
    if (lifter < 0 || target < 0)
        return BetterStep();
    State state{m_whole.colours, m_whole.marks};
    playMove(m_whole, state, lifter, target);
    const bool changed =
        state.colours[static_cast<std::size_t>(lifter)] != m_whole.colours[static_cast<std::size_t>(lifter)];
    return createBetterStep(m_whole, state, lifter, target, changed);
}
