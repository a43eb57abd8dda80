// The account screens of the "Login" scene, each a full-screen panel on the screen stack, hidden
// at scale 0 until opened: the registration form "RegistrationScreen" (six inputs, the terms
// check "Btn_TermsAndConditionCheck", "Btn_Register", "Btn_RegisterBack"), the mobile
// verification "MobileVarificationScreen" ("EnterOtp" over the boxes of "OTPParent", "Btn_Confirm",
// "Btn_ResendOtp") and the password recovery "ForgotPasswordScreen" (the e-mail
// "EmailAdress_ForgotPassword", "Btn_Send", "Btn_TryToLogin", then the reset code and the new
// password of "ResetContent").

import { alertLine, at, button, call, digitBoxes, hidden, input, label, panel } from './login-scene-widgets.mjs';

const REG = 'LoginCanvas/RegistrationScreen';
const VERIFY = 'LoginCanvas/MobileVarificationScreen';
const FORGOT = 'LoginCanvas/ForgotPasswordScreen';

function registration() {
  const edit = (op) => call(REG, 'Registration', op);
  const click = (arg) => call(REG, 'Registration', 'OnClickBtn', arg);
  return panel('RegistrationScreen', [780, 580], 'Create Account', [
    input('FirstName_Registration', [-185, 178], [340, 54], 'First name', { limit: 32, onEndEdit: edit('OnEditEndFirstName') }),
    input('LastName_Registration', [185, 178], [340, 54], 'Last name', { limit: 32, onEndEdit: edit('OnEditEndLastName') }),
    input('EmailAddress_Registration', [0, 115], [710, 54], 'E-mail address',
          { contentType: 'EmailAddress', limit: 254, onEndEdit: edit('OnEditEndEmailId') }),
    input('PhoneNumber_Registration', [0, 52], [710, 54], 'Mobile number (10 digits)',
          { contentType: 'IntegerNumber', limit: 10, onEndEdit: edit('OnEditEndPhoneNumber') }),
    input('EnterPassword_Registration', [0, -11], [710, 54], 'Password (8 or more characters, no spaces)',
          { contentType: 'Password', limit: 128, onEndEdit: edit('OnEditEndPassword') }),
    input('ConfirmPassword_Registration', [0, -74], [710, 54], 'Confirm password',
          { contentType: 'Password', limit: 128, onEndEdit: edit('OnEditEndConfirmPassword') }),
    {
      name: 'Btn_TermsAndConditionCheck',
      components: [at([-330, -130], [40, 40]), { type: 'Image', sprite: 'unchecked' }, { type: 'Button', onClick: click('t&c') }],
    },
    label('Txt_TermsAndConditions', 'I accept the terms and conditions', [-20, -130], [560, 40], 20, { alignment: 'MiddleLeft' }),
    alertLine('Txt_Alert_Registration', [0, -170], 700),
    button('Btn_Register', [150, -228], [260, 60], 'register_unpressed', 'Register', click('register'), 24),
    button('Btn_RegisterBack', [-150, -228], [260, 60], 'back_unpressed', 'Back', click('back'), 24),
  ], { components: [{ type: 'Registration' }] });
}

function verification() {
  const click = (arg) => call(VERIFY, 'MobileVarification', 'OnClickBtn', arg);
  return panel('MobileVarificationScreen', [720, 480], 'Verify Mobile Number', [
    label('Txt_VerificationInfo', 'Enter the code sent to your mobile number', [0, 140], [660, 36], 20),
    input('EnterOtp', [0, 85], [420, 56], 'Type the 6-digit code', {
      contentType: 'IntegerNumber', limit: 6, onValueChanged: call(VERIFY, 'MobileVarification', 'EnterAnOtp'),
    }),
    digitBoxes('OTPParent', [0, 10], 6),
    alertLine('Txt_Alert_Verification', [0, -50], 660),
    button('Btn_Confirm', [0, -115], [300, 60], 'BtnOk', 'Confirm', click('confirm'), 24),
    button('Btn_ResendOtp', [-170, -180], [300, 50], 'BtnMore', 'Resend OTP', click('resendotp'), 20),
    button('Btn_VerificationBack', [170, -180], [300, 50], 'BtnMore', 'Back', click('back'), 20),
  ], { components: [{ type: 'MobileVarification' }] });
}

function forgotPassword() {
  const click = (arg) => call(FORGOT, 'ForgotPassword', 'OnCLickBtn', arg);
  return panel('ForgotPasswordScreen', [720, 560], 'Forgot Password', [
    label('Txt_ForgotInfo', 'Enter the e-mail address of your account', [0, 175], [660, 36], 20),
    input('EmailAdress_ForgotPassword', [0, 120], [620, 56], 'E-mail address', {
      contentType: 'EmailAddress', limit: 254, onEndEdit: call(FORGOT, 'ForgotPassword', 'OnEditEndEmailField'),
    }),
    button('Btn_Send', [0, 50], [300, 56], 'send_unpressed', 'Send Code', click('send'), 22),
    {
      name: 'ResetContent', scale: hidden,
      components: [at([0, -60], [680, 160])],
      children: [
        input('ResetCode_ForgotPassword', [-200, 40], [220, 56], 'Code', { contentType: 'IntegerNumber', limit: 6 }),
        input('NewPassword_ForgotPassword', [120, 40], [380, 56], 'New password', { contentType: 'Password', limit: 128 }),
        button('Btn_ResetPassword', [0, -35], [300, 56], 'BtnOk', 'Set Password', click('reset'), 22),
      ],
    },
    alertLine('Txt_Alert_ForgotPassword', [0, -165], 660),
    button('Btn_TryToLogin', [0, -212], [300, 50], 'BtnMore', 'Back to Login', click('trytologin'), 20),
  ], { components: [{ type: 'ForgotPassword' }] });
}

export default function accountScreens() {
  return [registration(), verification(), forgotPassword()];
}
