#include "game/stage/TipsMgr.h"

#include "game/data/EncryptUtil.h"

#include <cstdio>

namespace {

// A member that is missing, or holds no plain value, reads as the empty text.
std::string idMember(const Json::Value& move, const char* name)
{
    const Json::Value& value = move[name];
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
    m_curSteps = 0;
    if (cfg.Sid == m_sid)
        return;
    m_sid = cfg.Sid;
    char name[64];
    std::snprintf(name, sizeof name, "tips_%02d_%02d_%02d", cfg.Collection, cfg.Chapter, cfg.Stage);
    m_tipsValue = EncryptUtil::loadJson(name, true, false);
}

uint64_t TipsMgr::moveCount() const
{
    return m_tipsValue.isArray() ? m_tipsValue.size() : 0;
}

DyeParts TipsMgr::getTipsParts() const
{
    DyeParts parts;
    if (m_curSteps >= moveCount())
        return parts;
    const Json::Value& move = m_tipsValue[static_cast<Json::ArrayIndex>(m_curSteps)];
    if (!move.isObject())
        return parts;
    parts.dyerID = idMember(move, "dyerID");
    parts.dyedID = idMember(move, "dyedID");
    return parts;
}

bool TipsMgr::isTipsEnd() const
{
    return m_curSteps >= moveCount();
}
