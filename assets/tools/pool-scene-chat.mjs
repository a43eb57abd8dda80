// The in-match chat in the "Pool" scene: the panel "PlayingChat" (closed at scale 0) with the
// message column "TxtMsg_Content" and the emoji column "Imoji_Content", which the panel fills from
// the templates "PreMsg" and "ImojiIcon" each time a list arrives, and the message and emoji
// bubbles beside the two seats, hidden until something is said. Binds the chat button "Btn_Chat".
// Call it with the scene object tree after the HUD modules: it needs "PlayingCanvas" and "Btn_Chat".

import { findNode, need, rect } from './scene-nodes.mjs';

const WHO = 'pool-scene-chat';
const PANEL = 'PlayingCanvas/PlayingChat';
const hidden = [0, 0, 0];
const at = (anchor, pos, extra = {}) => ({ anchorMin: anchor, anchorMax: anchor, anchoredPosition: pos, ...extra });
const image = (sprite, extra = {}) => ({ type: 'Image', sprite, raycastTarget: false, ...extra });
const text = (value, extra = {}) => ({ type: 'Text', text: value, fontSize: 20, alignment: 'MiddleCenter', raycastTarget: false, ...extra });

// Eight quick messages of 48 stacked at 6 apart fit the message column; the emoji buttons are 96
// square, so their column is drawn at 0.7 to stand as tall as the messages.
const COLUMN_H = 440;
const EMOJI_SCALE = 0.7;

function panel() {
  return {
    name: 'PlayingChat', scale: hidden,
    components: [
      rect([460, 520], at([0.5, 0.5], [0, 0])),
      // Raycast on: a press on the open panel lands here, not on the table below.
      { type: 'Image', sprite: 'PopupBg' },
      { type: 'PlayingChat' },
    ],
    children: [
      { name: 'Title', components: [rect([420, 36], at([0.5, 1], [0, -24])), text('Chat', { fontSize: 24 })] },
      {
        name: 'TxtMsg_Content',
        components: [
          rect([320, COLUMN_H], at([0, 1], [20, -50], { pivot: [0, 1] })),
          { type: 'VerticalLayoutGroup', spacing: 6, paddingTop: 2, childAlignment: 'UpperCenter' },
        ],
      },
      {
        name: 'Imoji_Content', scale: [EMOJI_SCALE, EMOJI_SCALE, 1],
        components: [
          rect([110, COLUMN_H / EMOJI_SCALE], at([1, 1], [-60, -50], { pivot: [0.5, 1] })),
          { type: 'VerticalLayoutGroup', spacing: 8, paddingTop: 2, childAlignment: 'UpperCenter' },
        ],
      },
    ],
  };
}

// One seat's bubbles below its name: the message (text in the first child) and the emoji beside it.
function bubbles(seat, side) {
  const anchor = side === 'left' ? [0, 1] : [1, 1];
  const sx = side === 'left' ? 1 : -1;
  return [
    {
      name: `${seat}MSgToShow`, scale: hidden,
      components: [rect([260, 56], at(anchor, [sx * 200, -150])), image('ChatBubble')],
      children: [{ name: 'Text', components: [rect([244, 48]), text('', { fontSize: 18, color: [0.1, 0.1, 0.1, 1] })] }],
    },
    {
      name: `${seat}EmojiToShow`, scale: hidden,
      components: [rect([72, 72], at(anchor, [sx * 380, -150])), image('Emoji0')],
    },
  ];
}

export default function addChatObjects(scene) {
  const canvas = need(scene, 'PlayingCanvas', WHO);
  const chatButton = need(scene, 'Btn_Chat', WHO);
  if (findNode(scene.objects, 'PlayingChat')) throw new Error(`${WHO}: the scene already has a "PlayingChat"`);

  canvas.children = [...(canvas.children || []), ...bubbles('User1', 'left'), ...bubbles('User2', 'right'), panel()];

  const button = (chatButton.components || []).find((c) => c.type === 'Button');
  if (!button) throw new Error(`${WHO}: "Btn_Chat" has no Button`);
  button.onClick = { target: PANEL, component: 'PlayingChat', op: 'OnClickMsgBtn' };
  return scene;
}
