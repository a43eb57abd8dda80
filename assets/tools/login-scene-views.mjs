// The login screen of the "Login" scene: the background "Bg" with the mobile-number view
// "BG_LoginContent" (country code, number with its "alertImage", the alert line, "Login", the
// Facebook and Google buttons, and the openers of the registration and recovery screens) and the
// one-time-password view "BG_OTPContent" (the input "EnterOtp" over the six boxes of "OTPParent",
// its alert line, "Verify", "Resend OTP" and "Change Number"). The Login component sits on "Bg".

import { alertLine, at, button, call, digitBoxes, hidden, input, label } from './login-scene-widgets.mjs';

const LOGIN = 'LoginCanvas/Bg';
const click = (arg) => call(LOGIN, 'Login', 'OnClickBtn', arg);

function numberView() {
  return {
    name: 'BG_LoginContent',
    components: [at([0, -10], [760, 560])],
    children: [
      label('Txt_LoginTitle', 'Login with your mobile number', [0, 185], [700, 44], 30),
      input('InputField_CountryCode', [-250, 115], [120, 60], 'Code', { limit: 5 }),
      input('InputField_MobileNumber', [80, 115], [500, 60], 'Mobile number', {
        contentType: 'IntegerNumber', limit: 10,
        onEndEdit: call(LOGIN, 'Login', 'OnEditEndNumberField'),
        children: [{ name: 'alertImage', scale: hidden,
                     components: [at([226, 0], [30, 30]), { type: 'Image', sprite: 'AlertIcon', raycastTarget: false }],
                     children: [label('alertImage_Text', '!', [0, 0], [30, 30], 20)] }],
      }),
      alertLine('Txt_Alert', [0, 70], 620),
      button('Btn_Login', [0, 15], [320, 64], 'BtnOk', 'Get OTP', click('login'), 26),
      label('Txt_Or', 'or sign in with', [0, -42], [400, 30], 18),
      button('Btn_Facebook', [-170, -95], [300, 60], 'BtnFacebook', 'Facebook', click('facebook')),
      button('Btn_Google', [170, -95], [300, 60], 'BtnGoogle', 'Google', click('google')),
      button('Btn_CreateAccount', [-170, -170], [300, 52], 'BtnMore', 'Create Account',
             call('LoginCanvas/RegistrationScreen', 'Registration', 'OpenRegistrationScreen'), 20),
      button('Btn_ForgotPassword', [170, -170], [300, 52], 'BtnMore', 'Forgot Password?',
             call('LoginCanvas/ForgotPasswordScreen', 'ForgotPassword', 'OpenForgotPasswordScreen'), 20),
    ],
  };
}

function otpView() {
  return {
    name: 'BG_OTPContent', scale: hidden,
    components: [at([0, -10], [760, 560])],
    children: [
      label('Txt_OTPTitle', 'Enter the one-time password sent to your number', [0, 185], [840, 44], 26),
      // The typed code lives in this field; the boxes below show it one character each.
      input('EnterOtp', [0, 125], [420, 56], 'Type the 6-digit code', {
        contentType: 'IntegerNumber', limit: 6, onValueChanged: call(LOGIN, 'Login', 'EnterAnOtp'),
      }),
      digitBoxes('OTPParent', [0, 50], 6),
      alertLine('Txt_AlertOTP', [0, 0], 620),
      button('Btn_OTPLogin', [0, -55], [320, 64], 'BtnOk', 'Verify', click('OTPlogin'), 26),
      button('Btn_ResendOTP', [-170, -130], [300, 52], 'BtnMore', 'Resend OTP', click('ResendOTP'), 20),
      button('Btn_ChangeNumber', [170, -130], [300, 52], 'BtnMore', 'Change Number', click('changeNumber'), 20),
    ],
  };
}

export default function loginScreen() {
  return {
    name: 'Bg',
    components: [{ type: 'RectTransform', sizeDelta: [0, 0], anchorMin: [0, 0], anchorMax: [1, 1] },
                 { type: 'Image', sprite: 'LoginBg' },
                 { type: 'Login',
                   LoginScreen: `${LOGIN}/BG_LoginContent`, OtpScreen: `${LOGIN}/BG_OTPContent`,
                   inputLoginMobileNumber: `${LOGIN}/BG_LoginContent/InputField_MobileNumber`,
                   countryCodeInputField: `${LOGIN}/BG_LoginContent/InputField_CountryCode`,
                   alertText: `${LOGIN}/BG_LoginContent/Txt_Alert`,
                   alertOTPText: `${LOGIN}/BG_OTPContent/Txt_AlertOTP`,
                   EnterOtp: `${LOGIN}/BG_OTPContent/EnterOtp`, OTPParent: `${LOGIN}/BG_OTPContent/OTPParent` }],
    children: [label('Txt_GameTitle', 'TABRIX POOL', [0, 250], [600, 60], 40), numberView(), otpView()],
  };
}
