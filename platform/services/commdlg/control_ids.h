// The common dialogs' control ids under the names the dialogs' code uses (see w16/dlgs.h).
#pragma once

#include <w16/dlgs.h>

namespace w16 {

constexpr WORD kPsh1 = ::psh1;
constexpr WORD kPsh2 = ::psh2;
constexpr WORD kPshHelp = ::pshHelp;
constexpr WORD kChx1 = ::chx1;
constexpr WORD kChx2 = ::chx2;
constexpr WORD kRad1 = ::rad1;
constexpr WORD kRad2 = ::rad2;
constexpr WORD kGrp1 = ::grp1;
constexpr WORD kStc1 = ::stc1;
constexpr WORD kStc2 = ::stc2;
constexpr WORD kStc3 = ::stc3;
constexpr WORD kStc4 = ::stc4;
constexpr WORD kLst1 = ::lst1;
constexpr WORD kLst2 = ::lst2;
constexpr WORD kCmb1 = ::cmb1;
constexpr WORD kCmb2 = ::cmb2;
constexpr WORD kEdt1 = ::edt1;
constexpr WORD kEdt2 = ::edt2;
constexpr WORD kEdt3 = ::edt3;

} // namespace w16
