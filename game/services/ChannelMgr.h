#pragma once

#include <string>
#include <vector>

// The distribution channels of "channel.csv" and the build's own channel.
class ChannelMgr {
public:
    struct Channel {
        int id = 0;
        std::string name;
        std::string adParameter;
        std::string umengConfigKey;
    };

    // The channel this build is made for.
    static constexpr int CUR_CHANNEL_ID = 15;

    static ChannelMgr* getInstance();

    std::string getCurChannelName() const;
    std::string getAdParameter(int id) const;
    // A copy of the build's channel; id 0 and empty texts when the table lacks it.
    Channel getChannel() const;
    std::string getName(int id) const;
    // The social-service buttons follow the ads switch.
    bool isKTEnabled() const;

private:
    ChannelMgr();
    const Channel* find(int id) const;

    std::vector<Channel> m_channels;
};
