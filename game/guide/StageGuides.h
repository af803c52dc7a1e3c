#pragma once

#include "game/guide/StageGuide.h"

// Placeholders of the per-stage tutorials until they are built.

class S1GuideUI : public StageGuide {
public:
    S1GuideUI() : StageGuide("S1GuideUI") {}
};

class S2GuideUI : public StageGuide {
public:
    S2GuideUI() : StageGuide("S2GuideUI") {}
};

class S3GuideUI : public StageGuide {
public:
    S3GuideUI() : StageGuide("S3GuideUI") {}
};

class S4GuideUI : public StageGuide {
public:
    S4GuideUI() : StageGuide("S4GuideUI") {}
};

class S7GuideUI : public StageGuide {
public:
    S7GuideUI() : StageGuide("S7GuideUI") {}
};

class S13GuideUI : public StageGuide {
public:
    S13GuideUI() : StageGuide("S13GuideUI") {}
};

class S17GuideUI : public StageGuide {
public:
    S17GuideUI() : StageGuide("S17GuideUI") {}
};

class S18GuideUI : public StageGuide {
public:
    S18GuideUI() : StageGuide("S18GuideUI") {}
};

class S22GuideUI : public StageGuide {
public:
    S22GuideUI() : StageGuide("S22GuideUI") {}
};

class S23GuideUI : public StageGuide {
public:
    S23GuideUI() : StageGuide("S23GuideUI") {}
};
