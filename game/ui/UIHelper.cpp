#include "game/ui/UIHelper.h"

int UIHelper::m_successNums = 0;
int UIHelper::m_failNums = 0;
int UIHelper::m_inSelectNums = 4;
time_t UIHelper::m_inFollowTime = 0;
