#pragma once

// Fixed vectors of the request key, for the tests of the launcher and of the
// uploader: any change to the scramble or the default key breaks them.
namespace KtVoReportKey {
namespace TestVector {

// u8"acc-令牌-42" with the default key and with a key from the settings.
constexpr char kToken[] = "acc-\xe4\xbb\xa4\xe7\x89\x8c-42";
constexpr char kScrambledDefaultKey[] =
    "Ji4vSj8/GUR9CCYuOFo/"
    "ERkMeUAlEC8BPxEFRH0YMi04WjcRGjJpQyYuFUo9LxlDfQgMZjtKPxIaHGEIJi47AD8RGQx9FVZp";
constexpr char kOtherKey[] = "Zq9#x";
constexpr char kScrambledOtherKey[] =
    "FwtgWTUOPAtuAhcLd0k1IDxDakoUNWASNSAgC24SAwh3ST0gP316SRcLWlk3HjwMbgI9Q3RZNSM/"
    "U3ICFwt0EzUgPENuH2dM";

}  // namespace TestVector
}  // namespace KtVoReportKey
