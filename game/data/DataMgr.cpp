/*
 * Keeps hearts and props as members of the JSON document inherited from BaseDatas. Hearts come
 * back without a timer: restoreHeart() compares one stored loss time with the wall clock, at first
 * use of the store and again before a heart is spent. Heart and prop counts go into the document
 * before the notification is posted, so an observer that reads the store gets the new count.
 */
#include "game/data/DataMgr.h"

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/NotificationCenter.h"
#include "game/data/GameConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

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
    // One operand is widened first, so the addition itself cannot overflow: INT_MAX + 1 is formed
    // exactly, then cut back to INT_MAX.
    const int64_t sum = int64_t(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

} // namespace

DataMgr* DataMgr::getInstance()
{
    static DataMgr* instance = [] {
        auto* store = new DataMgr();
        store->init();
        store->logOutOfRange();
        store->restoreHeart();
        return store;
    }();
    return instance;
}

int DataMgr::getMaxHeart() const
{
    const int maxHeart = readInt(member(MAX_HEART_KEY), DEFAULT_MAX_HEART);
    return maxHeart > 0 ? maxHeart : DEFAULT_MAX_HEART;
}

void DataMgr::setMaxHeart(int maxHeart)
{
    if (assign(m_document[MAX_HEART_KEY], maxHeart))
        record();
}

int DataMgr::getHeart() const
{
    const int heart = readInt(member(HEART_KEY), getMaxHeart());
    return heart >= 0 ? heart : getMaxHeart();
}

void DataMgr::logOutOfRange() const
{
    const Json::Value& maxHeart = member(MAX_HEART_KEY);
    if (maxHeart.isInt() && maxHeart.asInt() <= 0)
        engine::logLine("data", std::string(MAX_HEART_KEY) + " " + std::to_string(maxHeart.asInt()) +
                                    " is out of range: read as " + std::to_string(DEFAULT_MAX_HEART));
    const Json::Value& heart = member(HEART_KEY);
    if (heart.isInt() && heart.asInt() < 0)
        engine::logLine("data", std::string(HEART_KEY) + " " + std::to_string(heart.asInt()) +
                                    " is out of range: read as the maximum");
}

bool DataMgr::isFullHeart() const
{
    return getHeart() == getMaxHeart();
}

void DataMgr::setHeart(int heart)
{
    if (assign(m_document[HEART_KEY], heart))
        record();
    post(NOTIFACATION_HEART_CHGED);
}

void DataMgr::restoreHeart()
{
    // A clock that was ahead, or a crafted save, would hold the hearts back until that time.
    const double stored = readReal(member(LOST_HEART_TIME_KEY), 0);
    if (stored > static_cast<double>(nowWholeSeconds())) {
        engine::logLine("data", std::string(LOST_HEART_TIME_KEY) + " is in the future: taken as now");
        m_document[LOST_HEART_TIME_KEY] = static_cast<double>(nowWholeSeconds());
        record();
    }
    const double lost = lastHeartLostTime();
    const double elapsed = static_cast<double>(nowWholeSeconds()) - lost;
    const int heart = getHeart();
    const int maxHeart = getMaxHeart();
    if (!(elapsed > HEART_RESTORE_SECONDS) || heart == maxHeart)
        return;
    // One heart per period while more than a period is left and the count is not the maximum;
    // a count above the maximum comes down to it with the first heart.
    const int64_t wanted = heart < maxHeart ? int64_t(maxHeart) - heart : 1;
    const auto periodsLeft = [elapsed](int64_t n) {
        return elapsed - double(n) * HEART_RESTORE_SECONDS > HEART_RESTORE_SECONDS;
    };
    // Computes the count directly instead of stepping through every period. With 601 s elapsed,
    // (601 - 300) / 300 rounds up to 2; with 600 s it is exactly 1.
    const double estimate = std::ceil((elapsed - HEART_RESTORE_SECONDS) / HEART_RESTORE_SECONDS);
    // Compared as double before the cast, because a very old loss time could give an estimate too
    // large for an integer.
    int64_t restored = estimate < double(wanted) ? static_cast<int64_t>(estimate) : wanted;
    // The two loops correct a rounding slip in the division, so the count agrees with the strict
    // test in periodsLeft.
    while (restored > 1 && !periodsLeft(restored - 1))
        --restored;
    while (restored < wanted && periodsLeft(restored))
        ++restored;

    // Moves on by whole periods, not to the present: two hearts after 601 s advance the time by
    // 600 s and leave 1 s towards the next heart.
    m_document[LOST_HEART_TIME_KEY] = lost + double(restored) * HEART_RESTORE_SECONDS;
    m_document[HEART_KEY] = heart < maxHeart ? static_cast<int>(heart + restored) : maxHeart;
    record();
    for (int64_t i = 0; i < restored; ++i)
        post(NOTIFACATION_HEART_CHGED);
}

void DataMgr::lostHeart()
{
    const Batch batch(this);
    // Hearts that are due must be credited first, or a player whose stored count is 0 would be
    // turned away although some have come back.
    restoreHeart();
    const int heart = getHeart();
    if (heart < 1)
        return;
    // Only a loss from the maximum starts the clock. Going from 10 to 9 sets it; going from 9 to 8
    // a hundred seconds later leaves it alone, so the next heart is still 200 s away.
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
    // getHeart() is never negative, so the sum reaches at least the maximum and addHeart() cuts it
    // back: 7 + 10 = 17 becomes 10.
    addHeart(getMaxHeart());
}

double DataMgr::lastHeartLostTime() const
{
    return std::min(readReal(member(LOST_HEART_TIME_KEY), 0), static_cast<double>(nowWholeSeconds()));
}

float DataMgr::heartRestoredPercent() const
{
    // 75 s after the loss, 225 s are left and the result is 25.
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
    // A key that was never stored counts from 3, so adding 1 to it stores 4.
    if (assign(m_document[key], saturatingAdd(getProp(key), n)))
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

// Sets the gift flag, despite its name; isGetDownAppGift() reads it.
void DataMgr::getDownAppGift()
{
    if (assign(m_document[DOWNLOAD_APP_GIFT_KEY], true))
        record();
}

bool DataMgr::isGetDownAppGift() const
{
    return readBool(member(DOWNLOAD_APP_GIFT_KEY), false);
}
