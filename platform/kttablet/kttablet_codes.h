#pragma once

// The codes the Hanvon tablet library takes: interface constants of the
// library (it opens only on the open code), not secrets.
namespace KtTabletCodes {
constexpr char kOpenCode[] = "C3E1942A-6B7D-4E50-9A2C-5D81F06E37B4";
constexpr char kCloseCode[] = "2B9D6E10-A4C7-4F3E-81D5-7E26C09A4F1B";
// What KTOpen answers when no tablet is attached, or the code is not ours.
constexpr int kNoDevice = 3;
constexpr int kBadCode = 4;
}  // namespace KtTabletCodes
