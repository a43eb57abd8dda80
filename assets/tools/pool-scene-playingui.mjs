// The rest of the match screen in the "Pool" scene, around the seats of pool-scene-hud.mjs: the
// chips badge, the group panels and the nine-ball panel, the power slider "StickSlider", the menu,
// light and chat buttons, the spin panel's open and close buttons, the in-match menu
// "PlayingSetting" with its music and sound switches, and the shared pop-up "ErrorPopUp".
// Call it with the scene object tree after the shot and HUD modules: it needs
// "PlayingCanvas/PlayingUI", "ShotCanvas/SpinButton" and "SpinCanvas/CueAdjuster".

import { findNode, need, addComponent, rect } from './scene-nodes.mjs';
import { hidden, image, text, call, button, errorCanvas } from './shared-popups.mjs';

const setChild = (node, c) => {
  node.children = [...(node.children || []).filter((k) => k.name !== c.name), c];
};
const at = (anchor, pos) => ({ anchorMin: anchor, anchorMax: anchor, anchoredPosition: pos });

const UI = 'PlayingCanvas/PlayingUI';
const MENU = 'PlayingCanvas/PlayingSetting';

// A group panel: seven icons, hidden until the rules list the group's remaining balls.
function groupPanel(name, x) {
  return {
    name,
    components: [rect([190, 34], at([0.5, 1], [x, -42])), image('PotedBalls_Bg', { raycastTarget: false })],
    children: Array.from({ length: 7 }, (_, i) => ({
      name: `Ball${i + 1}`, scale: hidden,
      components: [rect([24, 24], { anchoredPosition: [-78 + i * 26, 0] }), image('1', { raycastTarget: false })],
    })),
  };
}

// The nine-ball panel: one entry per ball, named by its number, each with the highlight ring the
// rules switch on for the lowest ball and the icon "ball".
function nineBallPanel() {
  return {
    name: 'NineBallToShow', scale: hidden,
    components: [rect([300, 36], at([0.5, 1], [0, -42]))],
    children: Array.from({ length: 9 }, (_, i) => ({
      name: String(i + 1),
      components: [rect([30, 30], { anchoredPosition: [-128 + i * 32, 0] })],
      children: [
        { name: 'Highlight', components: [rect([32, 32]), image('highlight_ring', { raycastTarget: false }),
          { type: 'Animator', controller: 'NineBallHighlight', defaultState: 'Hidden',
            transitions: [{ bool: 'highlight', value: true, state: 'Shown' }, { bool: 'highlight', value: false, state: 'Hidden' }] }] },
        { name: 'ball', components: [rect([26, 26]), image(String(i + 1), { raycastTarget: false })] },
      ],
    })),
  };
}

// The chips badge sits in its own holder at the top centre: the layout moves the badge inside it.
// In nine-ball the badge goes clear and "9BallChipBg" backs the nine-ball panel instead.
function chipsArea() {
  return [
    {
      name: 'ChipsHolder',
      components: [rect([100, 60], at([0.5, 1], [0, -42]))],
      children: [{
        name: 'Chips_Bg',
        components: [rect([96, 48]), image('Chips_Bg', { raycastTarget: false })],
        children: [
          { name: 'chipsIcon_8ball', components: [rect([22, 22], { anchoredPosition: [0, 8.5] }), image('chipsIcon_8ball', { raycastTarget: false })] },
          { name: 'chipsValue_8ball', components: [rect([90, 22], { anchoredPosition: [0, -12.5] }), text('0', { fontSize: 16 })] },
        ],
      }],
    },
    { name: '9BallChipBg', scale: hidden, components: [rect([316, 44], at([0.5, 1], [0, -42])), image('9BallChipBg', { raycastTarget: false })] },
  ];
}

// The menu: a panel under the "more" button. The pointer over it keeps a touch from closing it.
function settingsMenu() {
  const row = (label, y, onName, offName, op) => [
    { name: `${label}Label`, components: [rect([110, 40], { anchoredPosition: [-85, y] }), text(label, { alignment: 'MiddleLeft' })] },
    button(onName, [70, 40], { anchoredPosition: [15, y] }, 'on_unselected', 'ON', call(MENU, 'PlayingSetting', op, 1)),
    button(offName, [70, 40], { anchoredPosition: [95, y] }, 'off_selected', 'OFF', call(MENU, 'PlayingSetting', op, 0)),
  ];
  return {
    name: 'PlayingSetting', scale: hidden,
    components: [
      rect([300, 250], at([1, 1], [-170, -150])), image('PopupBg'),
      { type: 'PlayingSetting' },
      { type: 'EventTrigger', pointerEnter: call(MENU, 'PlayingSetting', 'OnPointEnterOnPopup'),
        pointerExit: call(MENU, 'PlayingSetting', 'OnPointerExitOnPopUp') },
    ],
    children: [
      { name: 'Title', components: [rect([260, 36], { anchoredPosition: [0, 98] }), text('Settings', { fontSize: 24 })] },
      ...row('Music', 40, 'Btn_MusicOn', 'Btn_MusicOff', 'OnClickMusicOnOffBtns'),
      ...row('Sound', -12, 'Btn_SoundOn', 'Btn_SoundOff', 'OnClickSoundOnOffBtns'),
      button('Btn_Leave', [220, 46], { anchoredPosition: [0, -82] }, 'BtnLeave', 'Leave Game', call(MENU, 'PlayingSetting', 'OnClickBtn', 'leave')),
      button('Btn_Close', [36, 36], { anchoredPosition: [128, 103] }, 'BtnClose', 'X', call(MENU, 'PlayingSetting', 'OnClickBtn', 'close')),
    ],
  };
}

const WHO = 'pool-scene-playingui';

export default function addPlayingUiObjects(scene) {
  const playing = need(scene, 'PlayingUI', WHO);
  const canvas = need(scene, 'PlayingCanvas', WHO);
  const ui = (playing.components || []).find((c) => c.type === 'PlayingUI');
  if (!ui) throw new Error('pool-scene-playingui: "PlayingUI" has no PlayingUI component');
  ui.CueAdjuster = 'SpinCanvas/CueAdjuster';
  ui.stickSlider = 'PlayingCanvas/StickSlider';
  ui.Chips_Bg = `${UI}/ChipsHolder/Chips_Bg`;

  // Below the header (which practice hides): chips, group panels, the nine-ball panel, buttons.
  for (const c of [...chipsArea(), groupPanel('UserPotedBalls_Bg', -160), groupPanel('OponentPotedBalls_Bg', 160), nineBallPanel()])
    setChild(playing, c);
  setChild(playing, button('Btn_More', [44, 44], at([1, 1], [-24, -26]), 'BtnMore', 'Menu', call(UI, 'PlayingUI', 'OnClickBtn', 'more'), { fontSize: 12 }));
  setChild(playing, button('Btn_Light', [44, 44], at([1, 1], [-24, -76]), 'BtnLight', 'Light', call(UI, 'PlayingUI', 'OnClickBtn', 'light'), { fontSize: 12 }));
  setChild(playing, button('Btn_Chat', [44, 44], at([1, 1], [-24, -126]), 'BtnChat', 'Chat', null, { fontSize: 12 })); // the chat panel binds it

  // The power slider on the right edge: pulled down from the top, like the stick is pulled back.
  setChild(canvas, {
    name: 'StickSlider',
    components: [
      rect([44, 360], at([1, 0.5], [-28, 20])),
      // The slider's own graphic is what a press lands on.
      image('PowerSliderBg'),
      { type: 'Slider', direction: 'TopToBottom', minValue: 0, maxValue: 1, value: 0,
        onValueChanged: call(UI, 'PlayingUI', 'GetValueFromSlider', 1) },
      { type: 'EventTrigger', pointerDown: call(UI, 'PlayingUI', 'GetValueFromSlider', 0),
        pointerUp: call(UI, 'PlayingUI', 'GetValueFromSlider', 2) },
    ],
  });

  setChild(canvas, settingsMenu());

  // The spin button opens the panel; the panel's close button shuts it, and while the finger is on
  // it the marker does not follow.
  addComponent(need(scene, 'SpinButton', WHO), { type: 'Button', onClick: call(UI, 'PlayingUI', 'OnClickBtn', 'cueadjuster') });
  const adjuster = need(scene, 'CueAdjuster', WHO);
  if (!(adjuster.components || []).some((c) => c.type === 'Image'))
    addComponent(adjuster, image('SpinPanelDim', { raycastTarget: false }));
  setChild(adjuster, button('Btn_CueClose', [48, 48], { anchoredPosition: [150, 150] }, 'BtnClose', 'X',
    call(UI, 'PlayingUI', 'OnClickBtn', 'cueclose'), {
      fontSize: 24,
      components: [{ type: 'EventTrigger', pointerDown: call(UI, 'PlayingUI', 'PointerDownOnCueClose'),
                     pointerUp: call(UI, 'PlayingUI', 'PointerUpOnCueClose') }],
    }));

  if (!findNode(scene.objects, 'ErrorCanvas')) scene.objects.push(errorCanvas());
  return scene;
}
