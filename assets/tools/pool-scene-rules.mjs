// The match rules' part of the "Pool" scene: the practice tutorial's hands and the rules'
// managers (the nine-ball controller, the practice tutorial, the replication manager, which grants
// the first turn of a practice table, the result screens' controller and the rejoin record). The
// group panels and the nine-ball panel are the match screen's (pool-scene-playingui.mjs).
// Call it with the scene object tree after the HUD module (it adds to "PlayingCanvas").

import { findNode, rect } from './scene-nodes.mjs';

const image = (sprite, extra = {}) => ({ type: 'Image', sprite, raycastTarget: false, ...extra });
const hidden = [0, 0, 0];
const bottomLeft = (x, y) => ({ anchorMin: [0, 0], anchorMax: [0, 0], anchoredPosition: [x, y] });

// A tutorial hand: hidden until its step, animated through one bool.
function hand(name, bool, at) {
  return {
    name, scale: hidden,
    components: [rect([96, 96], at), image('TutorialHand'),
      { type: 'Animator', controller: name, defaultState: 'Idle',
        transitions: [{ bool, value: true, state: 'Play' }, { bool, value: false, state: 'Idle' }] }],
  };
}

export default function addRulesObjects(scene) {
  const canvas = findNode(scene.objects, 'PlayingCanvas');
  if (!canvas) throw new Error('pool-scene-rules: the scene has no "PlayingCanvas" (run the HUD module first)');
  canvas.children = canvas.children || [];
  canvas.children.push(
    hand('StickRotateIndicatorHand', 'drag', { anchoredPosition: [0, 0] }),
    hand('StickPullIndicatorHand', 'pull', bottomLeft(60, 300)),
    hand('CueAdjusterTapIndicator', 'tap', { anchorMin: [1, 0], anchorMax: [1, 0], anchoredPosition: [-36, 110] }), // just above the spin button
    hand('CueBalInHandIndicator', 'move', { anchoredPosition: [-200, 0] }),
  );
  // The point hand lives on the spin panel, beside its marker, so it closes with the panel.
  const adjuster = findNode(scene.objects, 'CueAdjuster');
  if (!adjuster) throw new Error('pool-scene-rules: the scene has no spin panel "CueAdjuster" (run the shot module first)');
  adjuster.children = adjuster.children || [];
  adjuster.children.push(hand('CueAdujsterHandIndicator', 'adjust', { anchoredPosition: [40, -50] }));

  // After the match controller: the first practice turn needs its ball lists.
  scene.objects.push({
    name: 'RulesManagers',
    components: [{ type: 'NineBallPoolGameController' }, { type: 'PracticeGameHandler' }, { type: 'ReConnectionHandler' },
                 { type: 'Winning' }, { type: 'RoomPlayingManager' }],
  });
  return scene;
}
