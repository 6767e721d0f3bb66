#include "QvClient/installer/uninstall_info.h"

#include <gtest/gtest.h>

namespace installer {
namespace {

TEST(UninstallInfo, OnlyASoundAnswerGrantsTheGift) {
  EXPECT_EQ(ParseUninstallCancelVIPResponse(R"({"code":"0000","data":{"flag":true,"days":7}})"),
            (UninstallCancelResult{true, 7}));
  for (const char* body : {"", "{}", R"({"code":"0000","data":null})",
                           R"({"code":"1001","data":{"flag":true,"days":7}})",
                           R"({"code":"0000","data":{"flag":true,"days":"7"}})"}) {
    EXPECT_EQ(ParseUninstallCancelVIPResponse(body), UninstallCancelResult()) << body;
  }
}

}  // namespace
}  // namespace installer
