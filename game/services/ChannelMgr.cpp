/*
 * Reads the channel table once, when the instance is first asked for, and answers lookups by id
 * from memory. The getters go through find and turn a missing row into empty values, so callers
 * need no null check.
 */
#include "game/services/ChannelMgr.h"

#include "game/data/TableReader.h"
#include "game/services/UmengConfigMgr.h"

ChannelMgr* ChannelMgr::getInstance()
{
    static ChannelMgr* instance = new ChannelMgr();
    return instance;
}

ChannelMgr::ChannelMgr()
{
    const TableReader table =
        TableReader::load("channel.csv", true, TableReader::OPTIONAL, {"ID", "Name", "AdParameter", "UmengConfigKey"});
    // Row 0 is not taken as a channel, so a table of one row or none leaves the list empty.
    for (unsigned row = 1; row < table.size(); ++row) {
        Channel channel;
        channel.id = table.intCell(row, "ID");
        channel.name = table.cell(row, "Name");
        channel.adParameter = table.cell(row, "AdParameter");
        channel.umengConfigKey = table.cell(row, "UmengConfigKey");
        m_channels.push_back(channel);
    }
}

// The first row with the id wins if the table repeats it. The pointer leads into m_channels, which
// only the constructor fills, so it stays valid afterwards.
const ChannelMgr::Channel* ChannelMgr::find(int id) const
{
    for (const Channel& channel : m_channels) {
        if (channel.id == id)
            return &channel;
    }
    return nullptr;
}

std::string ChannelMgr::getCurChannelName() const
{
    return getName(CUR_CHANNEL_ID);
}

std::string ChannelMgr::getAdParameter(int id) const
{
    const Channel* channel = find(id);
    return channel ? channel->adParameter : "";
}

ChannelMgr::Channel ChannelMgr::getChannel() const
{
    const Channel* channel = find(CUR_CHANNEL_ID);
    return channel ? *channel : Channel{};
}

std::string ChannelMgr::getName(int id) const
{
    const Channel* channel = find(id);
    return channel ? channel->name : "";
}

bool ChannelMgr::isKTEnabled() const
{
    // Says nothing about the device: the API level limit is a separate check in
    // KTPlayMgr::isCanUseKT.
    return UmengConfigMgr::getInstance()->isADEnabled();
}
