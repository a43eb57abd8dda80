// Generates the "gameselection" bundle: bundle.json and scenes/GameSelection.json, the lobby.
// Run from anywhere: `node assets/tools/build-gameselection-scene.mjs`. The outputs are committed;
// edit this script (and its modules), not the JSON.
//
// The lobby has two panels that replace each other (the game selection hides the second on its
// first frame): "GameSelectionScreen" (header with the player's picture, name and chips, the game
// buttons, log-out) and "GameOptionScreen" (the eight-ball dashboard "EightBallPoolDashboard" with the table tiers, practice and back), plus the
// daily-bonus pop-up "DailyBonusScreen". The matchmaking pop-up and the settings screen come from
// their own modules (gameselection-scene-matchmaking.mjs, gameselection-scene-settings.mjs).
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import addMatchmaking from './gameselection-scene-matchmaking.mjs';
import addSettings from './gameselection-scene-settings.mjs';
import { button, call, image, rect, stretch, text } from './gameselection-scene-widgets.mjs';
import { addCanvasScalers, writeJson } from './scene-nodes.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const bundleDir = join(here, '..', 'bundles', 'gameselection');
const hidden = [0, 0, 0];

const lobby = (op, arg) => call('GameSelection', 'GameSelection', op, arg);
const DASHBOARD = 'LobbyCanvas/GameOptionScreen/EightBallPoolDashboard';
const dash = (arg) => call(DASHBOARD, 'MainDashboard', 'OnClickButton', arg);

// ---- Game-selection panel ----
function header() {
  return {
    name: 'Header',
    components: [rect([0, 110], { anchorMin: [0, 1], anchorMax: [1, 1], pivot: [0.5, 1] }), image('LobbyHeaderBg')],
    children: [
      { name: 'UserProfile_Header',
        components: [rect([84, 84], { anchorMin: [0, 0.5], anchorMax: [0, 0.5], anchoredPosition: [70, 0] }),
                     image('DefaultAvatar'), { type: 'IMGLoader' },
                     { type: 'Button', onClick: lobby('OnClickBtn', 'profile') }] },
      { name: 'Txt_PlayerName',
        // Room for a long name up to the header's buttons.
        components: [rect([560, 44], { anchorMin: [0, 0.5], anchorMax: [0, 0.5], pivot: [0, 0.5], anchoredPosition: [126, 18] }),
                     { type: 'Text', text: '', fontSize: 28, alignment: 'MiddleLeft', raycastTarget: false }] },
      { name: 'Chips_Bg',
        components: [rect([240, 44], { anchorMin: [0, 0.5], anchorMax: [0, 0.5], pivot: [0, 0.5], anchoredPosition: [126, -24] }),
                     image('Chips_Bg')],
        children: [
          { name: 'ChipsIcon', components: [rect([30, 30], { anchoredPosition: [-100, 0] }), image('chipsIcon_8ball')] },
          text('Txt_Chips', '0', [190, 40], [14, 0], 24, 'MiddleLeft'),
        ] },
      button('Btn_Settings', [150, 56], { anchorMin: [1, 0.5], anchorMax: [1, 0.5], anchoredPosition: [-280, 0] },
             'BtnMore', 'Settings',
             [lobby('OnClickBtn', 'settings'), call('LobbyPopupCanvas/Settings', 'Settings', 'OpenSettingsScreen')]),
      button('Btn_LogOut', [150, 56], { anchorMin: [1, 0.5], anchorMax: [1, 0.5], anchoredPosition: [-110, 0] },
             'BtnLeave', 'Log Out', lobby('OnClickBtn', 'LogOut')),
    ],
  };
}

function gameButton(name, arg, label, x) {
  return {
    name,
    components: [rect([340, 300], { anchoredPosition: [x, -10] }), image(`${arg}_Game`),
                 { type: 'Button', onClick: lobby('OnClickBtn', arg) }],
    children: [
      { name: `${name}_Ball`, components: [rect([120, 120], { anchoredPosition: [0, 40] }), image(arg === '8ballpool' ? '8' : '9', { raycastTarget: false })] },
      text(`${name}_Text`, label, [320, 50], [0, -90], 32),
    ],
  };
}

function gameSelectionScreen() {
  return {
    name: 'GameSelectionScreen',
    components: [stretch(), image('LobbyBg')],
    children: [
      header(),
      text('Txt_ChooseGame', 'Choose a game', [600, 50], [0, 190], 30),
      gameButton('Btn_EightBallPool', '8ballpool', '8 Ball Pool', -200),
      gameButton('Btn_NineBallPool', '9ballpool', '9 Ball Pool', 200),
      button('Btn_FooterBack', [150, 56], { anchorMin: [0, 0], anchorMax: [0, 0], anchoredPosition: [100, 50] },
             'BtnCancel', 'Exit', lobby('OnClickFooterBackBtn')),
    ],
  };
}

// ---- Dashboard: the table tiers ----
// [backend leveltype, dashboard object, button name or null, label]
const TIERS = [
  ['bronze', 'Bronze', 'bronze', 'Bronze'], ['silver', 'Silver', 'silver', 'Silver'],
  ['golden', 'Golden', 'golden', 'Golden'], ['crown', 'Crown', 'crown', 'Crown'],
  ['ruby', 'Ruby', 'ruby', 'Ruby'], ['diamond', 'Daimond', 'diamond', 'Diamond'],
  ['2x_diamond', 'TwoX_Diamond', 'towX', '2x Diamond'], ['god', 'God', 'god', 'God'],
  ['antelope', 'Antelope', null, 'Antelope'], ['rabbit', 'Rabit', null, 'Rabbit'],
  ['falcon', 'Falcon', null, 'Falcon'], ['sailfish', 'SailFish', null, 'Sailfish'],
  ['chitah', 'Chitah', null, 'Cheetah'],
];

// A tier: the first child is the image that the press and release sprites go on, "PrizeDetails"
// holds the two numbers the tier list fills.
function tier([, object, btn, label], pos, size) {
  const [w, h] = size;
  const small = h < 120;
  const row = (name, caption, y) => ({
    name: `${name}_Row`, components: [rect([w - 20, 30], { anchoredPosition: [0, y] })],
    children: [text(`${name}_Caption`, caption, [w / 2 - 10, 30], [-(w / 4) + 5, 0], small ? 16 : 20, 'MiddleLeft'),
               text(name, '-', [w / 2 - 10, 30], [(w / 4) - 5, 0], small ? 16 : 20, 'MiddleRight')],
  });
  return {
    name: object,
    components: [rect(size, { anchoredPosition: pos }), image('TierCard'),
                 ...(btn ? [{ type: 'Button', onClick: dash(btn) },
                            { type: 'EventTrigger',
                              pointerDown: call(DASHBOARD, 'MainDashboard', 'OnPointerEnterOnButtton', btn),
                              pointerUp: call(DASHBOARD, 'MainDashboard', 'OnPointerExitOnButton', btn) }]
                     : [])],
    children: [
      { name: `${object}_Image`, components: [rect(size), image(btn ? `${btn}_unpressed` : 'TierLocked', { raycastTarget: false })] },
      text(`${object}_Name`, label, [w - 20, 36], [0, h / 2 - (small ? 18 : 26)], small ? 20 : 26),
      { name: 'PrizeDetails', components: [rect([w - 20, small ? 60 : 80], { anchoredPosition: [0, small ? -12 : -20] })],
        children: [row('Txt_Prize', 'Prize', small ? 14 : 20), row('Txt_EntryFees', 'Entry', small ? -16 : -20)] },
    ],
  };
}

function dashboard() {
  const big = [250, 150], small = [200, 100];
  const tiers = TIERS.map((t, i) => {
    if (i < 8) return tier(t, [-405 + (i % 4) * 270, 140 - Math.floor(i / 4) * 165], big);
    return tier(t, [-440 + (i - 8) * 220, -190], small);
  });
  return {
    name: 'EightBallPoolDashboard',
    components: [stretch(), { type: 'MainDashboard' }],
    children: [
      text('Txt_ChooseTable', 'Choose a table', [600, 44], [0, 290], 30),
      ...tiers,
      button('Btn_Back_EightballPool', [150, 56], { anchorMin: [0, 0], anchorMax: [0, 0], anchoredPosition: [100, 50] },
             'back_unpressed', 'Back', dash('back'), true),
      button('Btn_Practice', [200, 56], { anchorMin: [1, 0], anchorMax: [1, 0], anchoredPosition: [-130, 50] },
             'BtnOk', 'Practice', dash('practice')),
      button('Btn_AddChips', [150, 56], { anchorMin: [1, 1], anchorMax: [1, 1], anchoredPosition: [-100, -50] },
             'addchips_unpresed', 'Add Chips', dash('addchips'), true),
    ],
  };
}

function gameOptionScreen() {
  return {
    name: 'GameOptionScreen',
    components: [stretch(), image('LobbyBg'), { type: 'GameOption', optionType: '8ballpool' }],
    children: [dashboard()],
  };
}

// ---- Daily bonus pop-up ----
function dailyBonus() {
  return {
    name: 'DailyBonusScreen', scale: hidden,
    components: [stretch(), image('PopupDim')],
    children: [{
      name: 'DailyBonus_Bg',
      components: [rect([560, 340]), image('PopupBg')],
      children: [
        text('Txt_DailyBonusTitle', 'Daily Bonus', [500, 50], [0, 120], 34),
        text('Txt_BonusChips', '', [500, 50], [0, 30], 30),
        button('Btn_ClaimDailyBonus', [200, 56], { anchoredPosition: [-110, -100] }, 'BtnOk', 'Claim',
               lobby('OnClickBtn', 'ClaimDailyBonus')),
        button('Btn_CloseDailyBonus', [200, 56], { anchoredPosition: [110, -100] }, 'BtnCancel', 'Close',
               lobby('OnClickBtn', 'CloseDailyBonus')),
      ],
    }],
  };
}

const scene = {
  name: 'GameSelection',
  _generated: 'by assets/tools/build-gameselection-scene.mjs; edit the script, not this file',
  objects: [
    { name: 'Main Camera', tag: 'MainCamera', position: [0, 10, 0], rotation: [90, 0, 0],
      components: [{ type: 'Camera', orthographic: true, orthographicSize: 5, near: 0.3, far: 100,
                     backgroundColor: [0.05, 0.09, 0.16, 1] }] },
    {
      name: 'LobbyCanvas',
      components: [rect([1280, 720]), { type: 'Canvas', renderMode: 'ScreenSpaceOverlay', sortingOrder: 1 }],
      children: [gameSelectionScreen(), gameOptionScreen()],
    },
    {
      name: 'PopupCanvas',
      components: [rect([1280, 720]), { type: 'Canvas', renderMode: 'ScreenSpaceOverlay', sortingOrder: 4 }],
      children: [dailyBonus()],
    },
    {
      name: 'GameSelection',
      components: [{ type: 'GameSelection',
                     GameSelectionScreen: 'LobbyCanvas/GameSelectionScreen', GameOptionScreen: 'LobbyCanvas/GameOptionScreen',
                     ProfilePic: 'LobbyCanvas/GameSelectionScreen/Header/UserProfile_Header',
                     PName: 'LobbyCanvas/GameSelectionScreen/Header/Txt_PlayerName',
                     GSchips: 'LobbyCanvas/GameSelectionScreen/Header/Chips_Bg/Txt_Chips',
                     bonusChips: 'PopupCanvas/DailyBonusScreen/DailyBonus_Bg/Txt_BonusChips' }],
    },
  ],
};

const sprites = {};
// The matchmaking pop-up, then the settings screen and the shared message box with their sprites.
addMatchmaking(scene);
addSettings(scene, { sprites });
// Every screen canvas fits the window from the 1280 x 720 layout.
addCanvasScalers(scene.objects);

for (const s of ['DefaultAvatar', 'LobbyBg', 'LobbyHeaderBg', 'Chips_Bg', 'chipsIcon_8ball', 'PopupBg', 'PopupDim',
                 'BtnOk', 'BtnCancel', 'BtnLeave', 'BtnMore', 'TierCard', 'TierLocked', '8ballpool_Game', '9ballpool_Game', '8', '9',
                 'SearchRing', 'AvatarSlot', 'AvatarFrame', 'BtnClose'])
  sprites[s] = { size: [128, 128] };
for (const [, , btn] of TIERS) if (btn) for (const st of ['pressed', 'unpressed']) sprites[`${btn}_${st}`] = { size: [250, 150] };

const bundle = {
  name: 'gameselection',
  _generated: 'by assets/tools/build-gameselection-scene.mjs',
  scenes: ['GameSelection'],
  sprites,
  audioClips: { ButtonClick: { length: 0.1 }, LobbyMusic: { length: 60 } },
};

const write = (rel, value) => writeJson(bundleDir, rel, value);
write('bundle.json', bundle);
write('scenes/GameSelection.json', scene);
console.log(`wrote ${bundleDir}`);
