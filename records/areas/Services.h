// What the area windows take from the shared services, in one place.
#pragma once

#include "common/Dict.h"
#include "common/RecordHelpers.h"

#include <QString>

namespace records::areas {

using common::Get_FieldStr;
using common::Get_GUID;
using common::Get_MaxSeq;
using common::Set_FieldNum;

using common::Codes_To_Names;
using common::Get_XZQFullName;
using common::Names_To_Codes;

} // namespace records::areas
