#include "game/data/DataMgr.h"

#include "engine/platform/Clock.h"
#include "engine/platform/NotificationCenter.h"
#include "game/data/GameConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The wall clock in whole seconds, kept out of float: epoch seconds need more than 24 bits.
int64_t nowWholeSeconds()
{
    return static_cast<int64_t>(std::floor(engine::Clock::getInstance().nowSeconds()));
}

void post(const char* name)
{
    engine::NotificationCenter::getInstance().post(name);
}

// Counts come from the save file, so a sum may leave int range: it stops at the ends.
int saturatingAdd(int a, int b)
{
    const int64_t sum = int64_t(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

} // namespace

DataMgr* DataMgr::getInstance()
{
    static DataMgr* instance = [] {
        auto* store = new DataMgr();
        store->init();
        store->restoreHeart();
        return store;
    }();
    return instance;
}

int DataMgr::getMaxHeart() const
{
    return readInt(member(MAX_HEART_KEY), 10);
}

void DataMgr::setMaxHeart(int maxHeart)
{
    m_document[MAX_HEART_KEY] = maxHeart;
    record();
}

int DataMgr::getHeart() const
{
    return readInt(member(HEART_KEY), getMaxHeart());
}

bool DataMgr::isFullHeart() const
{
    return getHeart() == getMaxHeart();
}

void DataMgr::setHeart(int heart)
{
    m_document[HEART_KEY] = heart;
    record();
    post(NOTIFACATION_HEART_CHGED);
}

void DataMgr::restoreHeart()
{
    double lost = lastHeartLostTime();
    double elapsed = static_cast<double>(nowWholeSeconds()) - lost;
    while (elapsed > HEART_RESTORE_SECONDS && getHeart() != getMaxHeart()) {
        lost += HEART_RESTORE_SECONDS;
        m_document[LOST_HEART_TIME_KEY] = lost;
        addHeart(1);
        elapsed -= HEART_RESTORE_SECONDS;
    }
}

void DataMgr::lostHeart()
{
    restoreHeart();
    const int heart = getHeart();
    if (heart < 1)
        return;
    if (heart == getMaxHeart())
        m_document[LOST_HEART_TIME_KEY] = static_cast<double>(nowWholeSeconds());
    setHeart(heart - 1);
}

void DataMgr::addHeart(int n)
{
    setHeart(std::min(saturatingAdd(getHeart(), n), getMaxHeart()));
}

void DataMgr::fullHeart()
{
    addHeart(getMaxHeart());
}

double DataMgr::lastHeartLostTime() const
{
    return readReal(member(LOST_HEART_TIME_KEY), 0);
}

float DataMgr::heartRestoredPercent() const
{
    const double left = heartRestoredLeftTime();
    return static_cast<float>(100.0 - left / HEART_RESTORE_SECONDS * 100.0);
}

double DataMgr::heartRestoredLeftTime() const
{
    return lastHeartLostTime() + HEART_RESTORE_SECONDS - static_cast<double>(nowWholeSeconds());
}

int DataMgr::getProp(const std::string& key) const
{
    return readInt(member(key), 3);
}

void DataMgr::addProp(const std::string& key, int n)
{
    m_document[key] = saturatingAdd(getProp(key), n);
    record();
    post(NOTIFACATION_PROP_CHGED);
}

void DataMgr::lostProp(const std::string& key)
{
    const int count = getProp(key);
    if (count < 1)
        return;
    m_document[key] = count - 1;
    record();
    post(NOTIFACATION_PROP_CHGED);
}

void DataMgr::getDownAppGift()
{
    m_document[DOWNLOAD_APP_GIFT_KEY] = true;
    record();
}

bool DataMgr::isGetDownAppGift() const
{
    return readBool(member(DOWNLOAD_APP_GIFT_KEY), false);
}
