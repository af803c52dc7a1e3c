/*
 * Holds one stage's list of moves and a cursor into it. flush loads the list and rewinds,
 * getTipsParts reads the move at the cursor, and addSteps or setCurSteps moves it. The cursor may
 * run past the end, which reads as an empty move and not as an error.
 */
#include "game/stage/TipsMgr.h"

#include "engine/platform/Log.h"
#include "game/data/EncryptUtil.h"
#include "game/data/StringUtil.h"

#include <cstdio>

namespace {

// A member that is missing, or holds no plain value, reads as the empty text.
std::string idMember(const Json::Value& move, const char* name)
{
    const Json::Value& value = move[name];
    // asString fails on an array or object, hence the test first. A number passes: 12 reads as
    // "12".
    return value.isConvertibleTo(Json::stringValue) && !value.isNull() ? value.asString() : std::string();
}

} // namespace

TipsMgr* TipsMgr::getInstance()
{
    static TipsMgr* instance = new TipsMgr();
    return instance;
}

void TipsMgr::flush(StageCfg cfg)
{
    // Rewound before the stage test, so replaying the same stage starts at its first move without
    // reading the file again.
    m_curSteps = 0;
    if (cfg.Sid == m_sid)
        return;
    m_sid = cfg.Sid;
    char name[64];
    std::snprintf(name, sizeof name, "tips_%02d_%02d_%02d", cfg.Collection, cfg.Chapter, cfg.Stage);
    const std::string path = EncryptUtil::fullPathForFilename(name, true);
    const std::string text = StringUtil::dataToString(EncryptUtil::getFileData(path, false));
    // A damaged file is no list at all: what it parses to up to its fault would lead part way.
    const bool parsed = !text.empty() && EncryptUtil::parseJson(text, m_tipsValue);
    // An empty text skips the parse and would leave the former stage's moves in place. The number
    // 0 is no array, so moveCount gives 0.
    if (!parsed)
        m_tipsValue = Json::Value(0);
    if (!hasTips()) {
        const char* why = path.empty()   ? "it is missing"
                          : text.empty() ? "it is empty"
                          : !parsed      ? "it does not parse"
                                         : "it holds no move";
        engine::logLine("data", std::string("hint file \"") + name + "\" gives no hint: " + why);
    }
}

uint64_t TipsMgr::moveCount() const
{
    // An object also has a size, so only an array counts as a list.
    return m_tipsValue.isArray() ? m_tipsValue.size() : 0;
}

DyeParts TipsMgr::getTipsParts() const
{
    DyeParts parts;
    if (m_curSteps >= moveCount())
        return parts;
    const Json::Value& move = m_tipsValue[static_cast<Json::ArrayIndex>(m_curSteps)];
    // Looking up a member by name in a number or a string fails in JsonCpp, so such an entry
    // counts as an empty move.
    if (!move.isObject())
        return parts;
    parts.dyerID = idMember(move, "dyerID");
    parts.dyedID = idMember(move, "dyedID");
    return parts;
}

bool TipsMgr::hasTips() const
{
    if (moveCount() == 0 || !m_tipsValue[0].isObject())
        return false;
    const Json::Value& first = m_tipsValue[0];
    return !idMember(first, "dyerID").empty() && !idMember(first, "dyedID").empty();
}

bool TipsMgr::isTipsEnd() const
{
    return m_curSteps >= moveCount();
}
