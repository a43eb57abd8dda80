// The match screen's seats and messages in the "Pool" scene: the two seats with their turn rings
// under "PlayingUI/Header", the footer message, the connection line, the time-up and group
// panels, the seat controller and the message controller, and the match sounds. Call it with the
// scene object tree after the shot controls' module (it moves their "PlayingUI" stand-in under the
// match canvas, keeping its components).
//
// Layout rule of the messages: the footer is placed at an anchored y equal to its own world y on
// every message, so its elements are direct, bottom-anchored children of an overlay canvas at
// scale one, where the two agree; anywhere else the footer would creep up or down.

import { findNode, rect } from './scene-nodes.mjs';

const FOOTER_Y = 62; // anchored y of the footer line; the connection line sits at 18, below it

function takeRoot(scene, name) {
  const at = scene.objects.findIndex((n) => n.name === name);
  return at >= 0 ? scene.objects.splice(at, 1)[0] : null;
}

const image = (sprite, extra = {}) => ({ type: 'Image', sprite, ...extra });
const text = (value, extra = {}) => ({ type: 'Text', text: value, fontSize: 22, alignment: 'MiddleCenter', raycastTarget: false, ...extra });
const hidden = [0, 0, 0];

// One seat: the first child holds the ring, the name label and the picture.
function seat(name, userId, side) {
  const x = side === 'left' ? 230 : -230;
  const anchor = side === 'left' ? [0, 0.5] : [1, 0.5];
  return {
    name,
    components: [rect([380, 100], { anchorMin: anchor, anchorMax: anchor, anchoredPosition: [x, 0] }), { type: 'User', userId }],
    children: [{
      name: `${name}Info`,
      components: [rect([380, 100])],
      children: [
        { name: 'UserTimer', components: [rect([96, 96], { anchoredPosition: [side === 'left' ? -130 : 130, 0] }),
          // A radial fill; the seat makes it one (an image's fill type has no key of its own here).
          image('UserTimer', { fillMethod: 'Radial360', fillOrigin: 2, fillClockwise: false, fillAmount: 0,
                               color: [0.2, 0.85, 0.35, 1], raycastTarget: false })] },
        { name: 'ProfileMask', components: [rect([80, 80], { anchoredPosition: [side === 'left' ? -130 : 130, 0] })],
          children: [{ name: 'ProfilePicture', components: [rect([80, 80]), image('DefaultAvatar', { raycastTarget: false })] }] },
        { name: 'Username_Bg', components: [rect([220, 44], { anchoredPosition: [side === 'left' ? 60 : -60, 0] }),
          image('Username_Bg', { color: [0, 0, 0, 0.45], raycastTarget: false })],
          children: [{ name: 'UserName', components: [rect([210, 40]), text(userId === 0 ? 'You' : 'Opponent')] }] },
      ],
    }],
  };
}

// A message line: background and text, bottom-centre anchored, hidden until a message comes.
function line(bgName, textName, y) {
  const at = { anchorMin: [0.5, 0], anchorMax: [0.5, 0], anchoredPosition: [0, y] };
  return [
    { name: bgName, scale: hidden, components: [rect([300, 44], at), image(bgName, { color: [0, 0, 0, 0.6], raycastTarget: false })] },
    { name: textName, scale: hidden, components: [rect([250, 36], at), text('', { fontSize: 20 })] },
  ];
}

export default function addHudObjects(scene) {
  // The match screen: the shot module's stand-in if there is one, its components kept.
  const playing = takeRoot(scene, 'PlayingUI') || { name: 'PlayingUI', components: [] };
  if (findNode(scene.objects, 'PlayingUI')) throw new Error('pool-scene-hud: "PlayingUI" must be a root object or absent');
  playing.components = playing.components || [];
  if (!playing.components.some((c) => c.type === 'PlayingUI')) {
    const ui = { type: 'PlayingUI' };
    if (findNode(scene.objects, 'CueAdjuster')) ui.CueAdjuster = 'SpinCanvas/CueAdjuster';
    playing.components.push(ui);
  }
  if (!playing.components.some((c) => c.type === 'RectTransform'))
    playing.components.unshift(rect([0, 0], { anchorMin: [0, 0], anchorMax: [1, 1] }));
  const header = {
    name: 'Header',
    components: [rect([0, 110], { anchorMin: [0, 1], anchorMax: [1, 1], pivot: [0.5, 1], anchoredPosition: [0, 0] })],
    children: [seat('User', 0, 'left'), seat('Opponent', 1, 'right')],
  };
  playing.children = [header, ...(playing.children || []).filter((c) => c.name !== 'Header')];

  const canvas = {
    name: 'PlayingCanvas',
    components: [rect([1280, 720]), { type: 'Canvas', renderMode: 'ScreenSpaceOverlay', sortingOrder: 3 }],
    children: [
      playing,
      ...line('FooterInstruction_Bg', 'FooterInstruction', FOOTER_Y),
      ...line('FooterDisconnectionInstruction_Bg', 'FooterDisconnectInstruction', 18),
      // Placement markers: their local x is the lines' anchored x (0 = the screen's centre).
      { name: 'InstructionX', position: [0, 0, 0] },
      { name: 'DisconnectionInstructionX', position: [0, 0, 0] },
      {
        name: 'TimesUpInstruction', scale: hidden,
        components: [rect([420, 120], { anchoredPosition: [0, 60] }), image('TimesUpInstruction', { raycastTarget: false }),
                     { type: 'Animator', controller: 'TimesUpInstruction', defaultState: 'Idle',
                       // "m1" and "d1" come in the same frame: the panel moves in, stays
                       // long enough to read, then goes.
                       transitions: [{ trigger: 'm1', state: 'MoveIn' }, { from: 'MoveIn', after: 1.5, state: 'Disappear' },
                                     { from: 'Disappear', after: 0.5, state: 'Hidden' }] }],
        children: [{ name: 'TimesUpText', components: [rect([400, 100]), text("Time's Up!", { fontSize: 40 })] }],
      },
      {
        name: 'BallDeciderInstruction', scale: hidden,
        components: [rect([256, 64], { anchoredPosition: [0, -40] }), image('solid_msg', { raycastTarget: false }),
                     { type: 'Animator', controller: 'BallDeciderInstruction', defaultState: 'Idle',
                       transitions: [{ trigger: 'k1', state: 'Show' }, { from: 'Show', after: 2, state: 'Hidden' }] }],
      },
    ],
  };
  scene.objects.push(canvas);

  // The controllers look the objects above up by name when they are created.
  scene.objects.push({ name: 'UserController', components: [{ type: 'UserController' }] });
  scene.objects.push({ name: 'PlayingInstructionController', components: [{ type: 'PlayingInstructionController' }] });

  // Match sounds in the order the match controller reads them: turn, match start, win, loss.
  if (!findNode(scene.objects, 'AudioController')) {
    scene.objects.push({
      name: 'AudioController',
      components: [['TurnSound', 0.6], ['MatchStartSound', 1.2], ['WinSound', 2.0], ['LossSound', 2.0]]
        .map(([clip, clipLength]) => ({ type: 'AudioSource', clip, clipLength })),
    });
  }
  return scene;
}
