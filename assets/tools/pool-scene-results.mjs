// The result screens in the "Pool" scene, on their own canvas above the match screen and below the
// shared pop-up: the win banner layer "WinningAnimationScreen" (banner "YouWin" with its text
// "UserWinInstruction"), the result screen "Winning" (the Winning component's own object, with the
// coin sound) showing both players, the crown of each side, the chips won and the chips animation,
// and the loss panel "YouLoss". Everything starts hidden at scale 0. Moves the Winning component
// off the rules' managers onto its screen. Call it after the rules and match-screen modules.

import { findNode, need, rect } from './scene-nodes.mjs';

const WHO = 'pool-scene-results';
const CONTROLLER = 'PlayingInstructionController';
const SCREEN = 'WinningCanvas/Winning';
const hidden = [0, 0, 0];
const at = (anchor, pos) => ({ anchorMin: anchor, anchorMax: anchor, anchoredPosition: pos });
const image = (sprite, extra = {}) => ({ type: 'Image', sprite, raycastTarget: false, ...extra });
const text = (name, value, size, pos, fontSize) => ({
  name, components: [rect(size, { anchoredPosition: pos }),
                     { type: 'Text', text: value, fontSize, alignment: 'MiddleCenter', raycastTarget: false }],
});
const button = (name, pos, sprite, label, onClick) => ({
  name,
  components: [rect([220, 56], { anchoredPosition: pos }), { type: 'Image', sprite }, { type: 'Button', onClick }],
  children: [text(`${name}_Text`, label, [220, 56], [0, 0], 22)],
});

// One side of the result screen: picture, crown above it (shown when it plays), name and chips.
function side(name, x, holder, nameText, chipsText, label) {
  return {
    name,
    components: [rect([300, 300], { anchoredPosition: [x, 10] })],
    children: [
      { name: holder, components: [rect([120, 120], { anchoredPosition: [0, 40] }), image('DefaultAvatar')] },
      {
        name: 'WinnigCrownAnim', scale: hidden,
        components: [rect([96, 64], { anchoredPosition: [0, 130] }), image('WinningCrown'),
                     { type: 'Animator', controller: 'WinnigCrownAnim', defaultState: 'Idle' }],
      },
      text(nameText, label, [280, 36], [0, -50], 26),
      text(chipsText, '', [280, 32], [0, -90], 24),
    ],
  };
}

function banner() {
  return {
    name: 'WinningAnimationScreen', scale: hidden,
    components: [rect([0, 0], { anchorMin: [0, 0], anchorMax: [1, 1] }), image('PopupDim')],
    children: [{
      name: 'YouWin',
      components: [rect([640, 140], at([0.5, 0.5], [0, 40])), image('YouWinBanner'),
                   { type: 'Animator', controller: 'YouWin', defaultState: 'Idle',
                     transitions: [{ bool: 'win', value: true, state: 'Win' }, { bool: 'win', value: false, state: 'Idle' }] }],
      children: [text('UserWinInstruction', '', [600, 100], [0, 0], 40)],
    }],
  };
}

function resultScreen() {
  return {
    name: 'Winning', scale: hidden,
    components: [rect([820, 520], at([0.5, 0.5], [0, -10])), { type: 'Image', sprite: 'PopupBg' },
                 { type: 'Winning' }, { type: 'AudioSource', clip: 'CoinSound', clipLength: 1.2 }],
    children: [
      text('Txt_WinReson', '', [760, 40], [0, 225], 24),
      side('Winning_User', -220, 'UserProfile_Winning', 'Txt_WinningUserName', 'Txt_WinningUserChips', 'You'),
      side('Winning_Opponent', 220, 'OpponentProfile_Winning', 'Txt_WinningOpponentName', 'Txt_WinningOpponentChips', 'Opponent'),
      { name: 'WinningChipsAnim', scale: hidden,
        components: [rect([72, 72], { anchoredPosition: [0, 40] }), image('chipsIcon_8ball'),
                     { type: 'Animator', controller: 'WinningChipsAnim', defaultState: 'Idle' }] },
      text('Txt_TotalWinningChips', '', [200, 40], [0, -40], 30),
      button('Btn_BackToLobby', [0, -200], 'BtnOk', 'Back to Lobby', { target: CONTROLLER, component: CONTROLLER, op: 'OnClickBackToLobby' }),
    ],
  };
}

function lossPanel() {
  return {
    name: 'YouLoss', scale: hidden,
    components: [rect([560, 300], at([0.5, 0.5], [0, 0])), { type: 'Image', sprite: 'PopupBg' }],
    children: [
      text('YouLoss_Text', 'You Lost The Game.', [500, 80], [0, 50], 36),
      button('Btn_CloseLoss', [0, -80], 'BtnCancel', 'Close', { target: SCREEN, component: 'Winning', op: 'OnCLickCloseLossScreen' }),
    ],
  };
}

export default function addResultObjects(scene) {
  need(scene, CONTROLLER, WHO);
  if (findNode(scene.objects, 'WinningCanvas')) throw new Error(`${WHO}: the scene already has a "WinningCanvas"`);
  const managers = need(scene, 'RulesManagers', WHO);
  managers.components = (managers.components || []).filter((c) => c.type !== 'Winning');
  scene.objects.push({
    name: 'WinningCanvas',
    components: [rect([1280, 720]), { type: 'Canvas', renderMode: 'ScreenSpaceOverlay', sortingOrder: 8 }],
    children: [banner(), resultScreen(), lossPanel()],
  });
  return scene;
}
