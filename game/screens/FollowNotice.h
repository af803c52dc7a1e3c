#pragma once

namespace engine {
class Node;
}

// The short notice that the messaging app could not be opened ("noweixin.csb"): it plays "Run"
// once over parent and removes itself at the run's end event.
class FollowNotice {
public:
    static constexpr const char* LAYOUT_FILE = "noweixin.csb";
    static constexpr const char* END_EVENT = "NoFollowRunEndCallBack";

    // The notice added to parent at z-order 10000; null when its layout cannot be read.
    static engine::Node* show(engine::Node* parent);
};
