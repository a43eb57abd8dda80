/*
 * Runs the input rules of GlobalClass over one table, where a row pairs a rule, held as a plain
 * function pointer, with a text and the expected verdict. The rules need nothing but the text, so
 * there is no fixture, and a new case is one more row.
 */
#include "game/account/GlobalClass.h"

#include <gtest/gtest.h>

namespace {

using game::GlobalClass;

TEST(GlobalClassTest, ValidationRules) {
    struct Case {
        bool (*rule)(std::string_view);
        const char* text;
        bool valid;
    };
    // Declared before the table because its row keeps only the c_str() pointer, which is valid
    // while this string lives unchanged. Its 100000 characters show that length alone does not
    // fail a password.
    const std::string longPassword(100000, 'p');
    const Case cases[] = {
        {GlobalClass::IsValidEmail, "a@bc.io", true},
        {GlobalClass::IsValidEmail, "x@bc.co", true}, // one-letter local part, two-letter top level
        {GlobalClass::IsValidEmail, "first.last@mail.example.com", true},
        {GlobalClass::IsValidEmail, "ab@10.0.0.255", true},
        {GlobalClass::IsValidEmail, "ab@mail.abcde", false}, // five-letter top level
        {GlobalClass::IsValidEmail, "ab@mail", false},
        {GlobalClass::IsValidEmail, "", false},
        {GlobalClass::IsValidPassword, "abcdefgh", true},
        {GlobalClass::IsValidPassword, "abcdefg", false},
        {GlobalClass::IsValidPassword, "abcd efgh", false},
        {GlobalClass::IsValidPassword, longPassword.c_str(), true},
        {GlobalClass::IsOneAlpha, "12a4", true},
        {GlobalClass::IsOneAlpha, "1234!", false},
        {GlobalClass::IsMobileNumberAlso, "9876543210", true},
        {GlobalClass::IsMobileNumberAlso, "98765 43210", false},
        {GlobalClass::IsMobileNumberAlso, "98765432101", false},
        {GlobalClass::IsMobileNumberAlso, "987654321a", false},
        {GlobalClass::IsValidOtp, "123456", true},
        {GlobalClass::IsValidOtp, "12345", false},
        {GlobalClass::IsValidOtp, "1234567", false},
    };
    // The failure message is cut to 40 characters, or the long password would flood the output.
    for (const auto& c : cases)
        EXPECT_EQ(c.rule(c.text), c.valid) << std::string(c.text).substr(0, 40);
}

} // namespace
